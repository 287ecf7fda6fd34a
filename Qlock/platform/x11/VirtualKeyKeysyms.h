#pragma once
// Virtual-key codes of the key table (as stored sequences and hot-key texts
// name keys) to X keysyms.

#include <X11/X.h>

#include <cstdint>

namespace qk::x11 {

// NoSymbol for a code without a key on X11.
KeySym VirtualKeyToKeysym(uint32_t virtualKey);

// The virtual-key code of a keysym (a letter of either case); 0 when it has none.
uint32_t KeysymToVirtualKey(KeySym keysym);

}  // namespace qk::x11
