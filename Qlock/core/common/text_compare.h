#pragma once
// Comparing texts without regard to ASCII case: tag names, attribute values,
// page addresses and titles, program paths. Bytes outside ASCII compare as
// they are, so the result does not depend on the user's locale.

#include <string_view>

namespace qk {

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

constexpr bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

}  // namespace qk
