#include "keysender/X11FocusControl.h"

#include <chrono>
#include <thread>

namespace qk::keysender {

namespace {
// The window manager may take a while to activate a window, or hand the
// focus back to its own window once; ask again until the focus is there.
constexpr auto kFocusWait = std::chrono::milliseconds(2000);
constexpr auto kFocusRetry = std::chrono::milliseconds(150);
constexpr auto kFocusPoll = std::chrono::milliseconds(5);
}  // namespace

CX11FocusControl::CX11FocusControl(IWindowSystem& windows) : m_windows(windows), m_display(XOpenDisplay(nullptr)) {}

bool CX11FocusControl::FocusIsIn(WindowHandle w) const {
    const WindowHandle focus = m_windows.FocusWindow();
    if (focus == w) return true;
    // A window inside w's client, not the window manager's frame around it.
    return focus && m_windows.TopLevelWindow(focus) == m_windows.TopLevelWindow(w) &&
           m_windows.ProcessId(focus) == m_windows.ProcessId(w);
}

void CX11FocusControl::SetFocus(WindowHandle w) {
    if (!m_display) return;
    const auto deadline = std::chrono::steady_clock::now() + kFocusWait;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!m_windows.IsWindow(w)) return;
        const WindowHandle frame = m_windows.FrameWindow(w);
        if (m_windows.ForegroundWindow() != frame) m_windows.SetForegroundWindow(frame);
        {
            // The window may be unmapped or gone by now: that is "no focus", not an exit.
            x11::CXErrorTrap trap(m_display.get());
            XSetInputFocus(m_display.get(), w, RevertToParent, CurrentTime);
            trap.Failed();
        }
        const auto retry = std::chrono::steady_clock::now() + kFocusRetry;
        while (std::chrono::steady_clock::now() < retry) {
            if (FocusIsIn(w)) return;
            std::this_thread::sleep_for(kFocusPoll);
        }
    }
}

}  // namespace qk::keysender
