/*
 * Translates between key codes, the names stored in sequences and the names shown to the user.
 * KeyName goes from a code to a name, through the key table first and the keyboard layout second.
 * DisplayName and InternalName search the same pair list in opposite directions, ignoring the case
 * of ASCII letters only.
 */
#include "keyseq/KeyNames.h"

#include "keyseq/KeyTable.h"
#include "keyseq/Utf8.h"

namespace qk::keyseq {

namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// Control characters and surrogates are refused, so KeyName passes AppendUtf8 only values it can
// encode.
bool IsCharacterCode(uint32_t code) { return code >= 0x20 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF); }

}  // namespace

// The flag decides between overlapping code ranges: 0x70 is "p" as a character but "F1" as a key.
std::string KeyName(uint32_t code, bool asCharacter, const IKeyboardLayout& layout) {
    std::string name;
    if (asCharacter && IsCharacterCode(code)) {
        AppendUtf8(name, code);
        return name;
    }
    if (auto tableName = FindKeyTableName(code); !tableName.empty()) return std::string(tableName);
    const uint32_t c = layout.KeyToChar(code);
    if (c >= 0x21 && c <= 0x7F) name += static_cast<char>(c);
    return name;
}

// A lone "<" would be read as the start of a token, so "a<b" becomes "a<<>b".
std::string EscapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            out += kTokLessThan;
        else
            out += c;
    }
    return out;
}

std::string DisplayName(std::string_view internalName, bool strip) {
    std::string_view name = internalName;
    // Drops the first and last character without checking that they are brackets; a name shorter
    // than two characters becomes empty.
    if (strip) name = name.size() >= 2 ? name.substr(1, name.size() - 2) : std::string_view{};
    for (const auto& pair : DisplayNames())
        if (EqualNoCase(pair.internal, name)) return std::string(pair.display);
    return std::string(name);
}

std::string InternalName(std::string_view displayName) {
    for (const auto& pair : DisplayNames())
        if (EqualNoCase(pair.display, displayName)) return std::string(pair.internal);
    return std::string(displayName);
}

}  // namespace qk::keyseq
