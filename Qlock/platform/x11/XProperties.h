#pragma once
// Reading window properties and the process that owns a window.

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qk::x11 {

// The raw items of a property of the given type (AnyPropertyType for any);
// nullopt when the window or the property is missing. 32-bit items arrive as
// longs from Xlib and are returned as uint32_t.
struct PropertyValue {
    Atom type = None;
    int format = 0;
    std::vector<uint8_t> bytes;   // format 8
    std::vector<uint32_t> items;  // format 16 and 32
};
std::optional<PropertyValue> ReadProperty(Display* display, Window w, Atom property, Atom type = AnyPropertyType);

std::optional<uint32_t> ReadCardinal(Display* display, Window w, const char* property);
std::optional<Window> ReadWindowProperty(Display* display, Window w, const char* property);
std::vector<Atom> ReadAtomList(Display* display, Window w, const char* property);

// False for 0 and for a window that does not exist (any more).
bool WindowExists(Display* display, Window w);

// Who owns w. The X-Resource extension's answer comes from the server and
// cannot be forged; _NET_WM_PID is whatever the client wrote, so it counts
// only when the server has no answer (a client over the network, an old
// server) and the window's WM_CLIENT_MACHINE is this host. When both answer
// and differ, the window lies about itself: no process, `contradicted`.
struct WindowOwner {
    uint32_t pid = 0;
    bool contradicted = false;
};
WindowOwner WindowOwnerOf(Display* display, Window w);
// WindowOwnerOf(...).pid: 0 when unknown or contradicted.
uint32_t WindowProcessId(Display* display, Window w);

}  // namespace qk::x11
