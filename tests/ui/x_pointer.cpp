/*
 * Drives the real pointer through Xlib and XTest over one display connection, opened on first use,
 * never closed here and shared by all the functions.
 */
#include "x_pointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace qk::test {
namespace {

Display* Connection() {
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

}  // namespace

ScreenPoint WindowCentre(uint32_t window) {
    Display* d = Connection();
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    XGetGeometry(d, window, &root, &x, &y, &w, &h, &border, &depth);
    // XGetGeometry's x and y are relative to the parent, so the centre is translated from window
    // to root coordinates; a window 101 wide gives 50.
    XTranslateCoordinates(d, window, root, int(w / 2), int(h / 2), &x, &y, &child);
    return {x, y};
}

void MovePointer(ScreenPoint at) {
    XTestFakeMotionEvent(Connection(), -1, at.x, at.y, 0);
    XFlush(Connection());
}

void ClickPointer() {
    XTestFakeButtonEvent(Connection(), 1, True, 0);
    XTestFakeButtonEvent(Connection(), 1, False, 0);
    XFlush(Connection());
}

}  // namespace qk::test
