#include "x11/KeyCaps.h"

#include <X11/XKBlib.h>

#include "x11/VirtualKeyKeysyms.h"

namespace qk::x11 {

uint32_t KeyCapVirtualKey(Display* display, unsigned keycode, unsigned state, unsigned level) {
    if (!display || keycode < 8 || keycode > 255) return 0;
    const auto code = static_cast<KeyCode>(keycode);
    const unsigned group = XkbGroupForCoreState(state);
    KeySym keysym = XkbKeycodeToKeysym(display, code, static_cast<int>(group), static_cast<int>(level));
    // A key that the active group leaves empty has its symbols in the first group.
    if (keysym == NoSymbol && group != 0) keysym = XkbKeycodeToKeysym(display, code, 0, static_cast<int>(level));
    return KeysymToVirtualKey(keysym);
}

}  // namespace qk::x11
