/*
 * Translates between virtual keys, X keycodes and characters by querying a borrowed keymap
 * snapshot, so an answer holds only until that snapshot is reloaded. CharToKey finds a key for the
 * character and names it through VirtualKeyOf; KeyToChar goes the other way through KeycodeOf.
 * Control characters, and the numpad range in KeyToChar, are left to the built-in US layout.
 */
#include "keysender/X11KeyboardLayout.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include "keyseq/UsKeyboardLayout.h"
#include "keyseq/VirtualKeys.h"
#include "x11/VirtualKeyKeysyms.h"

namespace qk::keysender {

KeyCode CX11KeyboardLayout::KeycodeOf(uint32_t virtualKey) const {
    // Undoes the fallback of VirtualKeyOf: 0x1002F gives keycode 47. The base itself is excluded,
    // since keycode 0 stands for no key.
    if (virtualKey > kKeycodeKeyBase && virtualKey <= kKeycodeKeyBase + 255)
        return static_cast<KeyCode>(virtualKey - kKeycodeKeyBase);
    const KeySym keysym = x11::VirtualKeyToKeysym(virtualKey);
    if (keysym == NoSymbol) return 0;
    const auto key = m_keymap.FindKeysym(keysym);
    return key ? key->keycode : 0;
}

uint32_t CX11KeyboardLayout::VirtualKeyOf(KeyCode keycode) const {
    const KeySym first = m_keymap.KeysymAt(keycode, 0);
    KeySym lower = first, upper = first;
    XConvertCase(first, &lower, &upper);
    // Both cases land on one letter key: a first level of c or C gives vk::kA + 2.
    if (lower >= XK_a && lower <= XK_z) return vk::kA + static_cast<uint32_t>(lower - XK_a);
    // The lowest code wins when several map to the same keysym.
    for (uint32_t code = 1; code < 0x100; ++code)
        if (first != NoSymbol && x11::VirtualKeyToKeysym(code) == first) return code;
    return kKeycodeKeyBase + keycode;
}

std::optional<keyseq::LayoutKey> CX11KeyboardLayout::CharToKey(uint32_t c) const {
    // Control characters are keys with Ctrl in every layout, as in the built-in one.
    if (c < 0x20) return keyseq::UsKeyboardLayout().CharToKey(c);
    const auto key = m_keymap.FindCharacter(c);
    if (!key) return std::nullopt;
    keyseq::LayoutKey out{VirtualKeyOf(key->keycode)};
    out.shift = (key->mods & ShiftMask) != 0;
    // The third level (AltGr) is Ctrl+Alt where virtual keys come from.
    out.ctrl = out.alt = (key->mods & ~(ShiftMask | LockMask)) != 0;
    return out;
}

uint32_t CX11KeyboardLayout::KeyToChar(uint32_t virtualKey) const {
    if (virtualKey < 0x20 || (virtualKey >= vk::kNumpad0 && virtualKey <= vk::kDivide))
        return keyseq::UsKeyboardLayout().KeyToChar(virtualKey);
    const KeyCode keycode = KeycodeOf(virtualKey);
    if (!keycode) return 0;
    KeySym lower = NoSymbol, upper = NoSymbol;
    XConvertCase(m_keymap.KeysymAt(keycode, 0), &lower, &upper);
    // Letters as their key caps show them.
    return xkb_keysym_to_utf32(upper);
}

}  // namespace qk::keysender
