#pragma once
// RAII owners for Xlib resources, and a trap for the errors of one step.
//
// Xlib reports protocol errors through one process-wide handler whose
// default ends the process; a window that closed under our feet must give
// "no such window", not an exit. The trap swaps in a recording handler for
// its lifetime; use it on the user-interface thread only.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <memory>

#include "common/c_ptr.h"

namespace qk::x11 {

using qk::CPtr;

using DisplayPtr = CPtr<Display, XCloseDisplay>;
template <class T>
using XPtr = CPtr<T, XFree>;

// A keyboard description with all its parts.
inline void FreeXkbKeyboard(XkbDescPtr p) { XkbFreeKeyboard(p, 0, True); }

class CXErrorTrap {
public:
    explicit CXErrorTrap(Display* display);
    ~CXErrorTrap();
    CXErrorTrap(const CXErrorTrap&) = delete;
    CXErrorTrap& operator=(const CXErrorTrap&) = delete;

    // Waits for the server's answers so far; true when any request since the
    // trap was set failed. The trap stays set.
    bool Failed();
    // The error code of the first failure (Success when none).
    int ErrorCode();

private:
    Display* m_display;
    XErrorHandler m_previous;
    CXErrorTrap* m_outer;
    int m_error = Success;
    friend int RecordError(Display*, XErrorEvent*);
};

}  // namespace qk::x11
