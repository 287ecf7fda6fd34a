// X11 side of the browser windows: Chromium's top-level windows are the
// managed client windows whose _NET_WM_PID is our browser process; a DevTools
// window is matched to one by its bounds (the title decides between equals).

// Qt's headers (through BrowserWindowMap.h) must come before Xlib, which
// defines Bool and Status as macros.
#include "BrowserWindowMap.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "x11/XHandles.h"
#include "x11/XProperties.h"

namespace qk::ie {

namespace {

// Requests about a window that just closed fail with BadWindow, which Xlib's
// default handler answers by ending the program: every step runs in a trap.
using qk::x11::CXErrorTrap;
using qk::x11::XPtr;

class X11BrowserWindowMap final : public IBrowserWindowMap {
public:
    X11BrowserWindowMap(Display* d, pid_t pid) : m_display(d), m_pid(pid) {
        m_root = DefaultRootWindow(d);
        m_clientList = XInternAtom(d, "_NET_CLIENT_LIST", False);
        m_wmPid = XInternAtom(d, "_NET_WM_PID", False);
        m_wmState = XInternAtom(d, "WM_STATE", False);
        m_netName = XInternAtom(d, "_NET_WM_NAME", False);
        m_utf8 = XInternAtom(d, "UTF8_STRING", False);
    }

    WndHandle WindowFor(const BrowserWindowBounds& b, const std::string& title) override {
        CXErrorTrap trap(m_display.get());
        WndHandle best = 0;
        long bestScore = LONG_MAX;
        for (Window w : Clients()) {
            if (PidOf(w) != static_cast<unsigned long>(m_pid)) continue;
            int x, y;
            unsigned width, height;
            if (!Geometry(w, x, y, width, height)) continue;
            long score = std::labs(x - b.left) + std::labs(y - b.top) + std::labs(static_cast<long>(width) - b.width) +
                         std::labs(static_cast<long>(height) - b.height);
            if (!title.empty() && Title(static_cast<WndHandle>(w)).rfind(title, 0) != 0) score += 10000;
            if (score < bestScore) {
                bestScore = score;
                best = static_cast<WndHandle>(w);
            }
        }
        return best;
    }

    bool IsWindow(WndHandle w) override {
        CXErrorTrap trap(m_display.get());
        if (w == 0 || (w & kHeadlessWindowBit)) return false;
        XWindowAttributes a;
        return XGetWindowAttributes(m_display.get(), w, &a) != 0;
    }

    WndHandle TopLevel(WndHandle w) override {
        CXErrorTrap trap(m_display.get());
        // Up to the child of the root (the manager's frame), then down to the client inside it.
        Window cur = w, frame = w;
        while (cur && cur != m_root) {
            Window root, parent, *children = nullptr;
            unsigned n = 0;
            if (!XQueryTree(m_display.get(), cur, &root, &parent, &children, &n)) return 0;
            XPtr<Window> owned(children);
            if (HasWmState(cur)) return static_cast<WndHandle>(cur);
            frame = cur;
            cur = parent;
        }
        Window client = FindClient(frame);
        return static_cast<WndHandle>(client ? client : frame);
    }

    std::string Title(WndHandle w) override {
        CXErrorTrap trap(m_display.get());
        std::string t = Property(w, m_netName, m_utf8);
        if (!t.empty()) return t;
        char* name = nullptr;
        if (XFetchName(m_display.get(), w, &name) && name) {
            XPtr<char> owned(name);
            t = name;
        }
        return t;
    }

    WndHandle WindowFromPoint(IePoint p) override {
        CXErrorTrap trap(m_display.get());
        Window child = 0;
        int x, y;
        if (!XTranslateCoordinates(m_display.get(), m_root, m_root, p.x, p.y, &x, &y, &child) || !child) return 0;
        return TopLevel(static_cast<WndHandle>(child));
    }

private:
    // Properties come from other clients: only the format and type asked for
    // are taken (ReadProperty checks both).
    std::vector<Window> Clients() {
        auto list = qk::x11::ReadProperty(m_display.get(), m_root, m_clientList, XA_WINDOW);
        if (!list || list->format != 32) return {};
        return {list->items.begin(), list->items.end()};
    }
    unsigned long PidOf(Window w) { return qk::x11::ReadCardinal(m_display.get(), w, "_NET_WM_PID").value_or(0); }
    bool Geometry(Window w, int& x, int& y, unsigned& width, unsigned& height) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(m_display.get(), w, &a)) return false;
        Window child;
        if (!XTranslateCoordinates(m_display.get(), w, m_root, 0, 0, &x, &y, &child)) return false;
        width = static_cast<unsigned>(a.width);
        height = static_cast<unsigned>(a.height);
        return true;
    }
    bool HasWmState(Window w) { return qk::x11::ReadProperty(m_display.get(), w, m_wmState).has_value(); }
    Window FindClient(Window w) {
        if (HasWmState(w)) return w;
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(m_display.get(), w, &root, &parent, &children, &n)) return 0;
        XPtr<Window> owned(children);
        Window found = 0;
        for (unsigned i = 0; i < n && !found; ++i) found = FindClient(children[i]);
        return found;
    }
    std::string Property(Window w, Atom name, Atom type) {
        auto value = qk::x11::ReadProperty(m_display.get(), w, name, type);
        if (!value || value->format != 8) return {};
        return {value->bytes.begin(), value->bytes.end()};
    }

    qk::x11::DisplayPtr m_display;
    pid_t m_pid;
    Window m_root;
    Atom m_clientList, m_wmPid, m_wmState, m_netName, m_utf8;
};

}  // namespace

std::unique_ptr<IBrowserWindowMap> MakeX11WindowMap(pid_t browserPid) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return nullptr;
    Display* d = XOpenDisplay(name);
    if (!d) return nullptr;
    return std::make_unique<X11BrowserWindowMap>(d, browserPid);
}

}  // namespace qk::ie
