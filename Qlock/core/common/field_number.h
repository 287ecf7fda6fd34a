#pragma once
// The number a dialog's number field holds: exactly one unsigned decimal
// number, optionally surrounded by spaces. Anything else ("", "12a", "-3",
// "1 2") holds none.

#include <cstdint>
#include <optional>
#include <string_view>

namespace qk {

inline std::optional<uint32_t> FieldNumber(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (text.empty() || text.size() > 9) return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return value;
}

}  // namespace qk
