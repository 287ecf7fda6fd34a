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

namespace ie {

namespace {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};

// Requests about a window that just closed fail with BadWindow, which Xlib's
// default handler answers by ending the program. While a trap lives, errors
// are ignored; the previous handler comes back afterwards.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class XErrorTrap {
public:
    explicit XErrorTrap(Display* d) : m_display(d), m_previous(XSetErrorHandler(IgnoreXError)) {}
    ~XErrorTrap() {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

private:
    Display* m_display;
    XErrorHandler m_previous;
};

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
        XErrorTrap trap(m_display.get());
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
        XErrorTrap trap(m_display.get());
        if (w == 0 || (w & kHeadlessWindowBit)) return false;
        XWindowAttributes a;
        return XGetWindowAttributes(m_display.get(), w, &a) != 0;
    }

    WndHandle TopLevel(WndHandle w) override {
        XErrorTrap trap(m_display.get());
        // Up to the child of the root (the manager's frame), then down to the client inside it.
        Window cur = w, frame = w;
        while (cur && cur != m_root) {
            Window root, parent, *children = nullptr;
            unsigned n = 0;
            if (!XQueryTree(m_display.get(), cur, &root, &parent, &children, &n)) return 0;
            if (children) XFree(children);
            if (HasWmState(cur)) return static_cast<WndHandle>(cur);
            frame = cur;
            cur = parent;
        }
        Window client = FindClient(frame);
        return static_cast<WndHandle>(client ? client : frame);
    }

    std::string Title(WndHandle w) override {
        XErrorTrap trap(m_display.get());
        std::string t = Property(w, m_netName, m_utf8);
        if (!t.empty()) return t;
        char* name = nullptr;
        if (XFetchName(m_display.get(), w, &name) && name) {
            t = name;
            XFree(name);
        }
        return t;
    }

    WndHandle WindowFromPoint(IePoint p) override {
        XErrorTrap trap(m_display.get());
        Window child = 0;
        int x, y;
        if (!XTranslateCoordinates(m_display.get(), m_root, m_root, p.x, p.y, &x, &y, &child) || !child) return 0;
        return TopLevel(static_cast<WndHandle>(child));
    }

private:
    std::vector<Window> Clients() {
        std::vector<Window> out;
        Atom type;
        int format;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display.get(), m_root, m_clientList, 0, 4096, False, XA_WINDOW, &type, &format, &n,
                               &after, &data) == Success &&
            data) {
            auto* ws = reinterpret_cast<Window*>(data);
            out.assign(ws, ws + n);
            XFree(data);
        }
        return out;
    }
    unsigned long PidOf(Window w) {
        Atom type;
        int format;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        unsigned long pid = 0;
        if (XGetWindowProperty(m_display.get(), w, m_wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after,
                               &data) == Success &&
            data) {
            if (n == 1) pid = *reinterpret_cast<unsigned long*>(data);
            XFree(data);
        }
        return pid;
    }
    bool Geometry(Window w, int& x, int& y, unsigned& width, unsigned& height) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(m_display.get(), w, &a)) return false;
        Window child;
        if (!XTranslateCoordinates(m_display.get(), w, m_root, 0, 0, &x, &y, &child)) return false;
        width = static_cast<unsigned>(a.width);
        height = static_cast<unsigned>(a.height);
        return true;
    }
    bool HasWmState(Window w) {
        Atom type = None;
        int format;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(m_display.get(), w, m_wmState, 0, 0, False, AnyPropertyType, &type, &format, &n, &after,
                           &data);
        if (data) XFree(data);
        return type != None;
    }
    Window FindClient(Window w) {
        if (HasWmState(w)) return w;
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(m_display.get(), w, &root, &parent, &children, &n)) return 0;
        Window found = 0;
        for (unsigned i = 0; i < n && !found; ++i) found = FindClient(children[i]);
        if (children) XFree(children);
        return found;
    }
    std::string Property(Window w, Atom name, Atom type) {
        Atom actual;
        int format;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        std::string s;
        if (XGetWindowProperty(m_display.get(), w, name, 0, 1024, False, type, &actual, &format, &n, &after, &data) ==
                Success &&
            data) {
            s.assign(reinterpret_cast<char*>(data), n);
            XFree(data);
        }
        return s;
    }

    std::unique_ptr<Display, DisplayCloser> m_display;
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

}  // namespace ie
