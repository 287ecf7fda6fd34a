#pragma once
// A snapshot of the keyboard map (XKB) and state, for the questions "which
// key and modifiers give this character now" and "what does this key give".
// The effective group and the locked modifiers (Caps Lock, Num Lock) of the
// moment are taken into account: the modifiers chosen give the wanted level
// together with the locks, so Caps Lock never turns "a" into "A".

#include <X11/XKBlib.h>

#include "x11/XHandles.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace qk::keysender {

// A key and the real modifiers (ShiftMask, Mod5Mask, ...) to hold while it is pressed.
struct KeyChoice {
    KeyCode keycode = 0;
    unsigned mods = 0;
};

class CXkbKeymap {
public:
    // Reads the map and state of the core keyboard; false when XKB is missing.
    bool Load(Display* display);

    std::optional<KeyChoice> FindCharacter(uint32_t character) const;
    std::optional<KeyChoice> FindKeysym(KeySym keysym) const;
    // The keysym of the key at `level` in its effective group; NoSymbol when none.
    KeySym KeysymAt(KeyCode keycode, int level) const;
    // Keycodes with no symbol in any group and no modifier: free to lend out.
    std::vector<KeyCode> UnusedKeycodes() const;
    // Keycodes whose first level is one of these keysyms.
    std::vector<KeyCode> KeycodesOf(std::initializer_list<KeySym> keysyms) const;
    // The index of the "FOUR_LEVEL" key type; -1 when the map has none.
    int FourLevelType() const { return m_fourLevelType; }
    bool CapsLockOn() const { return (m_lockedMods & LockMask) != 0; }
    // A key that sets modifier `modIndex` (ShiftMapIndex ... Mod5MapIndex); 0 when none.
    KeyCode ModifierKey(int modIndex) const;

private:
    int EffectiveGroup(KeyCode keycode) const;
    std::optional<unsigned> ModsForLevel(KeyCode keycode, int level) const;
    template <class Match>
    std::optional<KeyChoice> Find(Match match) const;

    x11::CPtr<XkbDescRec, x11::FreeXkbKeyboard> m_xkb;
    x11::CPtr<XModifierKeymap, XFreeModifiermap> m_modmap;
    int m_group = 0;
    int m_fourLevelType = -1;
    unsigned m_lockedMods = 0;
};

}  // namespace qk::keysender
