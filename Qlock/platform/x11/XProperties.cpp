#include "x11/XProperties.h"

#include <X11/Xatom.h>
#include <X11/extensions/XRes.h>

#include "x11/XHandles.h"

namespace qk::x11 {

std::optional<PropertyValue> ReadProperty(Display* display, Window w, Atom property, Atom type)
{
    CXErrorTrap trap(display);
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* raw = nullptr;
    // Up to 64 KiB of items: more than any title or class a window carries.
    const int status = XGetWindowProperty(display, w, property, 0, 16384, False, type,
                                          &actualType, &format, &count, &after, &raw);
    XPtr<unsigned char> data(raw);
    if (trap.Failed() || status != Success || actualType == None || !data)
        return std::nullopt;
    if (type != AnyPropertyType && actualType != type)
        return std::nullopt;
    PropertyValue value;
    value.type = actualType;
    value.format = format;
    if (format == 8) {
        value.bytes.assign(data.get(), data.get() + count);
    } else if (format == 16) {
        const auto* items = reinterpret_cast<const short*>(data.get());
        for (unsigned long i = 0; i < count; ++i)
            value.items.push_back(static_cast<uint16_t>(items[i]));
    } else if (format == 32) {
        // Xlib hands 32-bit items over as longs, whatever the size of long.
        const auto* items = reinterpret_cast<const long*>(data.get());
        for (unsigned long i = 0; i < count; ++i)
            value.items.push_back(static_cast<uint32_t>(items[i]));
    }
    return value;
}

std::optional<uint32_t> ReadCardinal(Display* display, Window w, const char* property)
{
    auto value = ReadProperty(display, w, XInternAtom(display, property, False), XA_CARDINAL);
    if (!value || value->format != 32 || value->items.empty())
        return std::nullopt;
    return value->items.front();
}

std::optional<Window> ReadWindowProperty(Display* display, Window w, const char* property)
{
    auto value = ReadProperty(display, w, XInternAtom(display, property, False), XA_WINDOW);
    if (!value || value->format != 32 || value->items.empty())
        return std::nullopt;
    return value->items.front();
}

std::vector<Atom> ReadAtomList(Display* display, Window w, const char* property)
{
    auto value = ReadProperty(display, w, XInternAtom(display, property, False), XA_ATOM);
    if (!value || value->format != 32)
        return {};
    return {value->items.begin(), value->items.end()};
}

bool WindowExists(Display* display, Window w)
{
    if (w == None)
        return false;
    CXErrorTrap trap(display);
    XWindowAttributes attributes;
    const Status ok = XGetWindowAttributes(display, w, &attributes);
    return !trap.Failed() && ok != 0;
}

uint32_t WindowProcessId(Display* display, Window w)
{
    if (auto pid = ReadCardinal(display, w, "_NET_WM_PID"); pid && *pid != 0)
        return *pid;

    int eventBase = 0;
    int errorBase = 0;
    if (!XResQueryExtension(display, &eventBase, &errorBase))
        return 0;
    CXErrorTrap trap(display);
    XResClientIdSpec query{w, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* values = nullptr;
    const Status status = XResQueryClientIds(display, 1, &query, &count, &values);
    uint32_t pid = 0;
    if (!trap.Failed() && status == Success) {
        for (long i = 0; i < count && pid == 0; ++i) {
            const pid_t p = XResGetClientPid(&values[i]);
            if (p > 0)
                pid = static_cast<uint32_t>(p);
        }
    }
    if (values)
        XResClientIdsDestroy(count, values);
    return pid;
}

}  // namespace qk::x11
