/*
 * Converts between raw key bytes and hexadecimal text, both ways through SecureBuffer; the parser
 * checks the length before it touches a digit, and the writer's output always parses back.
 */
#include "crypto/KeyText.h"

namespace qk::crypto {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool ParseKeyText(std::string_view text, size_t expectedBytes, SecureBuffer& bytes) {
    bytes.clear();
    if (text.size() != 2 * expectedBytes) return false;
    // Filled aside, so a bad digit half-way leaves the caller's buffer empty rather than partly
    // written.
    SecureBuffer out(expectedBytes);
    for (size_t i = 0; i < expectedBytes; ++i) {
        const int high = HexValue(text[2 * i]);
        const int low = HexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        // "4f" gives 4 << 4 | 15 = 79.
        out[i] = static_cast<uint8_t>(high << 4 | low);
    }
    bytes = std::move(out);
    return true;
}

SecureBuffer MakeKeyText(const uint8_t* bytes, size_t length) {
    static constexpr char kDigits[] = "0123456789abcdef";
    SecureBuffer text(2 * length);
    for (size_t i = 0; i < length; ++i) {
        text[2 * i] = static_cast<uint8_t>(kDigits[bytes[i] >> 4]);
        text[2 * i + 1] = static_cast<uint8_t>(kDigits[bytes[i] & 15]);
    }
    return text;
}

}  // namespace qk::crypto
