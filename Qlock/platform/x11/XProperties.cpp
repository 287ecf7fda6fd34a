/*
 * Reads typed window properties from the X server and settles which process a window belongs to.
 * ReadProperty makes the request under an error trap and sorts the items by format; the typed
 * readers intern a property name, ask for one type and accept 32-bit items. WindowOwnerOf weighs
 * the pid the server knows against the one the window claims, and WindowProcessId passes on the
 * pid of that verdict. A window that vanishes midway gives an empty result, because the trap
 * records the protocol error.
 */
#include "x11/XProperties.h"

#include <X11/Xatom.h>
#include <X11/extensions/XRes.h>

#include <strings.h>
#include <unistd.h>

#include <string>

#include "x11/XHandles.h"

namespace qk::x11 {

std::optional<PropertyValue> ReadProperty(Display* display, Window w, Atom property, Atom type) {
    // Set before the request, so that a BadWindow error is recorded by the trap instead of
    // reaching the default handler.
    CXErrorTrap trap(display);
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* raw = nullptr;
    // Up to 64 KiB of items: more than any title or class a window carries.
    const int status =
        XGetWindowProperty(display, w, property, 0, 16384, False, type, &actualType, &format, &count, &after, &raw);
    // Takes ownership before the first return, so Xlib's buffer is freed on each path.
    XPtr<unsigned char> data(raw);
    // A missing property is no protocol error: the call succeeds and reports the type None.
    if (trap.Failed() || status != Success || actualType == None || !data) return std::nullopt;
    // On a type mismatch the server names the real type but sends no items, which would otherwise
    // look like an empty property.
    if (type != AnyPropertyType && actualType != type) return std::nullopt;
    PropertyValue value;
    value.type = actualType;
    value.format = format;
    if (format == 8) {
        value.bytes.assign(data.get(), data.get() + count);
    } else if (format == 16) {
        const auto* items = reinterpret_cast<const short*>(data.get());
        // The cast through uint16_t stops sign extension: a short of -1 becomes 65535, not
        // 4294967295.
        for (unsigned long i = 0; i < count; ++i) value.items.push_back(static_cast<uint16_t>(items[i]));
    } else if (format == 32) {
        // Xlib hands 32-bit items over as longs, whatever the size of long.
        const auto* items = reinterpret_cast<const long*>(data.get());
        // Keeps the low 32 bits, so a long of -1 becomes 4294967295 where long has 64 bits.
        for (unsigned long i = 0; i < count; ++i) value.items.push_back(static_cast<uint32_t>(items[i]));
    }
    return value;
}

std::optional<uint32_t> ReadCardinal(Display* display, Window w, const char* property) {
    auto value = ReadProperty(display, w, XInternAtom(display, property, False), XA_CARDINAL);
    // A property can exist with no items, and front() needs at least one.
    if (!value || value->format != 32 || value->items.empty()) return std::nullopt;
    return value->items.front();
}

std::optional<Window> ReadWindowProperty(Display* display, Window w, const char* property) {
    auto value = ReadProperty(display, w, XInternAtom(display, property, False), XA_WINDOW);
    if (!value || value->format != 32 || value->items.empty()) return std::nullopt;
    return value->items.front();
}

std::vector<Atom> ReadAtomList(Display* display, Window w, const char* property) {
    auto value = ReadProperty(display, w, XInternAtom(display, property, False), XA_ATOM);
    if (!value || value->format != 32) return {};
    return {value->items.begin(), value->items.end()};
}

bool WindowExists(Display* display, Window w) {
    if (w == None) return false;
    CXErrorTrap trap(display);
    XWindowAttributes attributes;
    const Status ok = XGetWindowAttributes(display, w, &attributes);
    return !trap.Failed() && ok != 0;
}

namespace {

// The pid the X server knows for the client that created w; 0 when it cannot tell.
uint32_t ServerKnownPid(Display* display, Window w) {
    int eventBase = 0;
    int errorBase = 0;
    if (!XResQueryExtension(display, &eventBase, &errorBase)) return 0;
    CXErrorTrap trap(display);
    XResClientIdSpec query{w, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* values = nullptr;
    const Status status = XResQueryClientIds(display, 1, &query, &count, &values);
    uint32_t pid = 0;
    if (!trap.Failed() && status == Success) {
        // Stops at the first positive pid; entries that yield none are passed over.
        for (long i = 0; i < count && pid == 0; ++i) {
            const pid_t p = XResGetClientPid(&values[i]);
            if (p > 0) pid = static_cast<uint32_t>(p);
        }
    }
    if (values) XResClientIdsDestroy(count, values);
    return pid;
}

bool OnThisHost(Display* display, Window w) {
    char host[256] = {};
    // The last byte stays zero, because gethostname need not terminate a name it had to cut.
    if (gethostname(host, sizeof host - 1) != 0 || !host[0]) return false;
    const auto machine = ReadProperty(display, w, XA_WM_CLIENT_MACHINE, XA_STRING);
    if (!machine || machine->format != 8) return false;
    const std::string name(machine->bytes.begin(), machine->bytes.end());
    return strcasecmp(name.c_str(), host) == 0;
}

}  // namespace

WindowOwner WindowOwnerOf(Display* display, Window w) {
    WindowOwner owner;
    const uint32_t claimed = ReadCardinal(display, w, "_NET_WM_PID").value_or(0);
    const uint32_t known = ServerKnownPid(display, w);
    if (known) {
        // With 500 claimed and 700 known the pid becomes 0; with nothing claimed and 700 known it
        // is 700.
        owner.contradicted = claimed != 0 && claimed != known;
        owner.pid = owner.contradicted ? 0 : known;
    } else if (claimed && OnThisHost(display, w)) {
        owner.pid = claimed;
    }
    return owner;
}

uint32_t WindowProcessId(Display* display, Window w) { return WindowOwnerOf(display, w).pid; }

}  // namespace qk::x11
