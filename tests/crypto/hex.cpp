/*
 * Converts test vectors between hexadecimal text and bytes, skipping spaces on input and writing
 * two lower-case digits per byte.
 */
#include "hex.h"

#include <cstdio>
#include <stdexcept>

std::vector<uint8_t> FromHex(std::string_view hex) {
    std::vector<uint8_t> out;
    std::string digits;
    for (char c : hex)
        if (c != ' ') digits += c;
    // Counted after the spaces are dropped: "01 2" leaves three digits and throws.
    if (digits.size() % 2) throw std::invalid_argument("odd hex");
    for (size_t i = 0; i < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

std::string ToHex(const uint8_t* bytes, size_t n) {
    std::string s;
    char two[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        s += two;
    }
    return s;
}
