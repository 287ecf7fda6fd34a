/*
 * Listens on a private X connection and emits WindowClosed for watched windows. Events arrive
 * through a socket notifier, and Watch also reads them itself, so the signal can fire before Watch
 * returns. Without a display the object stays inert.
 */
#include "app/WindowCloseWatcher.h"

#include <QSocketNotifier>

#include "x11/XHandles.h"
#include "x11/XProperties.h"

namespace qk::app {

CWindowCloseWatcher::CWindowCloseWatcher(uint32_t ownIdBase, uint32_t ownIdMask, uint32_t ownPid, QObject* parent)
    : QObject(parent),
      m_display(XOpenDisplay(nullptr)),
      m_ownIdBase(ownIdBase),
      m_ownIdMask(ownIdMask),
      m_ownPid(ownPid) {
    if (!m_display) return;
    m_notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(m_display), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &CWindowCloseWatcher::ReadEvents);
}

CWindowCloseWatcher::~CWindowCloseWatcher() {
    // The notifier goes first, as it must not outlive the descriptor that XCloseDisplay closes.
    m_notifier.reset();
    if (m_display) XCloseDisplay(m_display);
}

bool CWindowCloseWatcher::IsOwnWindow(uint32_t window) const {
    // With base 0x3a00000 and mask 0x1fffff, window 0x3a00007 reduces to the base and is ours.
    if (m_ownIdMask && (window & ~m_ownIdMask) == m_ownIdBase) return true;
    return m_display && m_ownPid && x11::WindowProcessId(m_display, window) == m_ownPid;
}

void CWindowCloseWatcher::Watch(uint32_t window) {
    if (!m_display || window == 0 || IsOwnWindow(window)) return;
    x11::CXErrorTrap trap(m_display);
    XSelectInput(m_display, window, StructureNotifyMask);
    trap.Failed();  // waits for the answer: a window gone already is no error for us
    // Waiting for the answer may have moved events from the socket into Xlib's queue, where the
    // notifier would not see them.
    ReadEvents();
}

void CWindowCloseWatcher::ReadEvents() {
    Display* display = m_display;
    if (!display) return;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        // The selected mask also reports moves, resizes and mapping, which are dropped here.
        if (event.type == DestroyNotify) emit WindowClosed(static_cast<uint32_t>(event.xdestroywindow.window));
    }
}

}  // namespace qk::app
