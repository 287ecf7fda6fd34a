#pragma once
// Virtual-key codes of the key table (as stored sequences and hot-key texts
// name keys) to X keysyms.

#include <X11/X.h>

#include <cstdint>

namespace qk::x11 {

// NoSymbol for a code without a key on X11.
KeySym VirtualKeyToKeysym(uint32_t virtualKey);

}  // namespace qk::x11
