#include "options/HotkeyText.h"

#include <algorithm>

namespace qk {

HotkeyParts ParseHotkey(std::string_view text) {
    std::string upper(text);
    // Byte-wise ASCII upper-casing: stored texts are byte strings, and other
    // bytes (UTF-8) must stay as they are.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    HotkeyParts parts;
    parts.ctrl = upper.find("CTRL") != std::string::npos;
    parts.alt = upper.find("ALT") != std::string::npos;
    parts.shift = upper.find("SHIFT") != std::string::npos;
    auto plus = upper.rfind('+');
    parts.key = plus == std::string::npos ? upper : upper.substr(plus + 1);
    return parts;
}

std::string FormatHotkey(bool ctrl, bool alt, bool shift, std::string_view key) {
    std::string text;
    if (ctrl) text += "Ctrl+";
    if (alt) text += "Alt+";
    if (shift) text += "Shift+";
    text += key;
    return text;
}

}  // namespace qk
