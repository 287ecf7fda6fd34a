#pragma once

#include <cstdint>

namespace qk {

// Modifier bits of a global hot key, the values COptions::ApplySettings passes.
// They are the RegisterHotKey modifier numbers the stored settings were designed
// around; a registrar translates them to its own system (X11: ControlMask etc.).
inline constexpr uint32_t kHotkeyModAlt = 0x1;      // MOD_ALT
inline constexpr uint32_t kHotkeyModControl = 0x2;  // MOD_CONTROL
inline constexpr uint32_t kHotkeyModShift = 0x4;    // MOD_SHIFT

// Hot-key identifiers registered for the main window: 1..9 the nine quick-login
// slots 0..8, 12 the login-list key. The key sets name ten keys ("F1..F10",
// "1..9, 0"); the tenth has no slot and is left to other programs.
inline constexpr int kHotkeyFirstSlot = 1;
inline constexpr int kHotkeyLastSlot = 9;
inline constexpr int kHotkeyLoginList = 12;

// The system's global hot-key service, as the options object uses it.
//
// virtualKey is a key code as the key-name table of the key sequence
// language numbers the keys (and the settings store them): '0'..'9' are 0x30..0x39, 'A'..'Z' are
// 0x41..0x5A, F1..F24 are 0x70..0x87; every other key name maps to its code in
// that table. modifiers is a combination of the kHotkeyMod* bits above.
class IHotkeyRegistrar {
public:
    virtual ~IHotkeyRegistrar() = default;
    // False when the system refuses, e.g. the combination is taken by another program.
    virtual bool Register(int id, uint32_t modifiers, uint32_t virtualKey) = 0;
    // False when the system refuses, i.e. id is not registered; the options
    // object stops unregistering at the first refusal.
    virtual bool Unregister(int id) = 0;
};

}  // namespace qk
