#include "x11/XHandles.h"

namespace qk::x11 {

namespace {
// The innermost trap of this thread: Xlib calls the handler on the thread
// that reads the failing reply, which is the one inside the trap.
thread_local CXErrorTrap* g_trap = nullptr;
}  // namespace

int RecordError(Display* display, XErrorEvent* event) {
    for (CXErrorTrap* trap = g_trap; trap; trap = trap->m_outer) {
        if (trap->m_display == display) {
            if (trap->m_error == Success) trap->m_error = event->error_code;
            return 0;
        }
    }
    // Another connection's error: hand it to whoever was installed before us.
    CXErrorTrap* outermost = g_trap;
    while (outermost && outermost->m_outer) outermost = outermost->m_outer;
    return outermost && outermost->m_previous ? outermost->m_previous(display, event) : 0;
}

CXErrorTrap::CXErrorTrap(Display* display) : m_display(display), m_outer(g_trap) {
    XSync(display, False);
    m_previous = XSetErrorHandler(RecordError);
    g_trap = this;
}

CXErrorTrap::~CXErrorTrap() {
    XSync(m_display, False);
    g_trap = m_outer;
    XSetErrorHandler(m_previous);
}

bool CXErrorTrap::Failed() {
    XSync(m_display, False);
    return m_error != Success;
}

int CXErrorTrap::ErrorCode() {
    XSync(m_display, False);
    return m_error;
}

}  // namespace qk::x11
