#pragma once
// What a key's cap shows: the virtual keys of a keycode before Shift changes
// them. Free of X headers, whose macros clash with Qt's names.

#include <cstdint>

typedef struct _XDisplay Display;

namespace qk::x11 {

// The virtual-key code of the keysym of `keycode` at shift level `level` (0
// unshifted, 1 shifted) in the keyboard group that the event state `state`
// names; 0 when that keysym has none.
uint32_t KeyCapVirtualKey(Display* display, unsigned keycode, unsigned state, unsigned level);

}  // namespace qk::x11
