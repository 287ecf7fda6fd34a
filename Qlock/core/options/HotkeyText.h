#pragma once
// The text form of a hot key: optional "Ctrl+", "Alt+", "Shift+" (in this
// order) followed by the key part, e.g. "Ctrl+Shift+F1..F10" or "Alt+Z".

#include <string>
#include <string_view>

namespace qk {

// The two key parts that stand for the quick-login keys (each names ten keys; the
// nine slots use the first nine).
inline constexpr std::string_view kDigitKeySet = "1..9, 0";
inline constexpr std::string_view kFunctionKeySet = "F1..F10";

struct HotkeyParts {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    std::string key;  // upper-cased
    bool operator==(const HotkeyParts&) const = default;
};

// Modifiers are found as substrings anywhere in the upper-cased text (so a
// stored "ctrl+alt+z" reads the same as "Ctrl+Alt+Z"); the key part is what
// follows the last "+".
HotkeyParts ParseHotkey(std::string_view text);
std::string FormatHotkey(bool ctrl, bool alt, bool shift, std::string_view key);

}  // namespace qk
