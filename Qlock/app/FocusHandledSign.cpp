/*
 * Writes the reported window and its frame window into a property of the main window when
 * QK_TEST_SWITCHES is defined; otherwise the function does nothing.
 */
#include "app/FocusHandledSign.h"

#include "targets/WindowSystem.h"

#ifdef QK_TEST_SWITCHES
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "x11/XHandles.h"
#endif

namespace qk::app {

void SignFocusHandled(uint32_t mainWindow, uint32_t window, const IWindowSystem* windows) {
#ifdef QK_TEST_SWITCHES
    // Null when Qt does not run on X11, and then nothing is written.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || mainWindow == 0) return;
    static const char kName[] = "_QK_FOCUS_HANDLED";
    const x11::CPtr<xcb_intern_atom_reply_t, std::free> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(kName), kName), nullptr));
    if (!atom) return;
    // A property of our own window: Qt's connection keeps its event masks as they are.
    const uint32_t handled[2] = {window, windows ? windows->FrameWindow(window) : 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, mainWindow, atom->atom, XCB_ATOM_WINDOW, 32, 2, handled);
    // Without the flush the request could wait in xcb's output buffer and the property would
    // appear late.
    xcb_flush(c);
#else
    (void)mainWindow;
    (void)window;
    (void)windows;
#endif
}

}  // namespace qk::app
