/*
 * Converts between UTF-8 bytes and code points, one character at a time. The decoder never rejects
 * input: a byte that starts no valid character comes back as its own value with length 1, so a
 * caller always advances on nonempty text.
 */
#include "keyseq/Utf8.h"

namespace qk::keyseq {

Utf8Char DecodeUtf8Char(std::string_view text) {
    if (text.empty()) return {};
    // The cast matters where char is signed, since bytes from 0x80 up would otherwise be negative.
    const auto b0 = static_cast<uint8_t>(text[0]);
    if (b0 < 0x80) return {b0, 1};
    size_t length = 0;
    uint32_t code = 0;
    // The smallest code that needs this length. The bytes C0 80 decode to 0, which is below 0x80,
    // and are therefore refused as overlong.
    uint32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        code = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        code = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        code = b0 & 0x07;
        min = 0x10000;
    } else
        return {b0, 1};
    if (text.size() < length) return {b0, 1};
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<uint8_t>(text[i]);
        if ((b & 0xC0) != 0x80) return {b0, 1};
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {b0, 1};
    return {code, length};
}

// Does not check its input, so the caller must keep surrogates and values above 0x10FFFF out.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace qk::keyseq
