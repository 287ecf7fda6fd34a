#pragma once
// Cutting a UTF-8 text to a byte limit without splitting a character.

#include <string>

namespace qk::x11 {

inline std::string CutUtf8(std::string text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t cut = maxBytes;
    // Continuation bytes are 10xxxxxx: step back to the start of their character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text;
}

}  // namespace qk::x11
