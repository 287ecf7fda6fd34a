/*
 * Answers questions about windows over one X connection: how they nest, what they are called,
 * which has the focus and which process owns them. Most methods start with IsWindow and give a
 * zero or empty result when the window is gone or the connection failed. Parent supplies the links
 * that TopLevelWindow and FrameWindow climb, with WM_STATE marking the managed windows; the
 * control identity, process id and activation request build on those two. Windows belong to other
 * programs and can disappear between two calls, so a passed check does not guarantee the next
 * request.
 */
#include "x11/X11WindowSystem.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "loader/WindowPathLibrary.h"
#include "x11/AccessibleFocus.h"
#include "x11/Utf8Cut.h"
#include "x11/XProperties.h"

namespace qk {

namespace {

// How long SetForegroundWindow waits for the window manager to comply.
constexpr auto kActivationWait = std::chrono::milliseconds(300);
constexpr auto kActivationPoll = std::chrono::milliseconds(10);
// EWMH source indication "pager": a request on the user's behalf, which
// window managers honour without their focus-stealing prevention.
constexpr long kSourcePager = 2;
constexpr std::size_t kMaxAncestors = 64;

struct WindowTree {
    Window root = None;
    Window parent = None;
    std::vector<Window> children;
};

// Gives nullopt when the request fails. The trap turns the error for a window destroyed in the
// meantime into that result, where Xlib's default handler would end the process. Xlib allocates
// the child list, so XPtr holds it while the tree takes a copy.
std::optional<WindowTree> QueryTree(Display* d, Window w) {
    x11::CXErrorTrap trap(d);
    WindowTree tree;
    Window* children = nullptr;
    unsigned count = 0;
    const Status ok = XQueryTree(d, w, &tree.root, &tree.parent, &children, &count);
    x11::XPtr<Window> owned(children);
    if (trap.Failed() || !ok) return std::nullopt;
    tree.children.assign(children, children + count);
    return tree;
}

}  // namespace

CX11WindowSystem::CX11WindowSystem(const CWindowPathLibrary* windowPaths)
    : m_display(XOpenDisplay(nullptr)), m_windowPaths(windowPaths) {
    if (m_display) {
        m_root = DefaultRootWindow(m_display.get());
        m_accessible = std::make_unique<CAccessibleFocus>();
    }
}

// Defined here, where CAccessibleFocus is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
CX11WindowSystem::~CX11WindowSystem() = default;

bool CX11WindowSystem::IsWindow(WindowHandle w) const { return m_display && x11::WindowExists(m_display.get(), w); }

WindowHandle CX11WindowSystem::Parent(WindowHandle w) const {
    if (!IsWindow(w)) return 0;
    // A dialog's parent is the window it belongs to (WM_TRANSIENT_FOR), as an
    // owned window's is on other systems; the root stands for "the group".
    if (HasWmState(w)) {
        const std::optional<Window> owner = x11::ReadWindowProperty(m_display.get(), w, "WM_TRANSIENT_FOR");
        if (owner && *owner != None && *owner != w && *owner != m_root && IsWindow(*owner))
            return static_cast<WindowHandle>(*owner);
    }
    const std::optional<WindowTree> tree = QueryTree(m_display.get(), w);
    // A direct child of the root ends the climb with 0. The root itself gives 0 as well, because
    // its tree parent is None.
    if (!tree || tree->parent == tree->root) return 0;
    return static_cast<WindowHandle>(tree->parent);
}

bool CX11WindowSystem::HasWmState(Window w) const {
    return x11::ReadProperty(m_display.get(), w, XInternAtom(m_display.get(), "WM_STATE", False)).has_value();
}

// Searches depth-first, w included, for the first window with WM_STATE. The depth is the number of
// levels still allowed below w, so 3 reaches great-grandchildren and keeps the search out of deep
// widget trees.
Window CX11WindowSystem::ManagedClientInside(Window w, int depth) const {
    if (HasWmState(w)) return w;
    if (depth == 0) return None;
    const std::optional<WindowTree> tree = QueryTree(m_display.get(), w);
    if (!tree) return None;
    for (Window child : tree->children)
        if (Window client = ManagedClientInside(child, depth - 1); client != None) return client;
    return None;
}

// Collects the chain from w outward, then searches it from the outer end for WM_STATE. For a
// dialog D owned by M, whose frame is F, the chain is D, M, F: F has no WM_STATE, so M is the
// answer. If nothing managed is found, the outermost window of the chain is returned.
WindowHandle CX11WindowSystem::TopLevelWindow(WindowHandle w) const {
    if (!IsWindow(w)) return 0;
    std::vector<WindowHandle> chain{w};
    // Owner links can form a loop; a real chain is never this long.
    for (WindowHandle p = Parent(w); p != 0 && chain.size() < kMaxAncestors; p = Parent(p)) {
        if (std::find(chain.begin(), chain.end(), p) != chain.end()) break;
        chain.push_back(p);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (HasWmState(*it)) return *it;
    // A window manager's frame stands for the client inside it.
    if (chain.size() == 1)
        if (Window client = ManagedClientInside(w, 3); client != None) return static_cast<WindowHandle>(client);
    return chain.back();
}

// Climbs only to the first window with WM_STATE, so a dialog is its own frame window, while
// TopLevelWindow goes on to its owner.
WindowHandle CX11WindowSystem::FrameWindow(WindowHandle w) const {
    if (!IsWindow(w)) return 0;
    std::size_t steps = 0;
    for (WindowHandle c = w; c != 0 && steps < kMaxAncestors; c = Parent(c), ++steps)
        if (HasWmState(c)) return c;
    return TopLevelWindow(w);
}

std::string CX11WindowSystem::Title(WindowHandle w) const {
    if (!IsWindow(w)) return {};
    Display* d = m_display.get();
    if (auto name =
            x11::ReadProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False));
        name && name->format == 8)
        return x11::CutUtf8(std::string(name->bytes.begin(), name->bytes.end()), kMaxTitleBytes);

    // WM_NAME may be Latin-1 STRING or COMPOUND_TEXT; Xlib converts both.
    x11::CXErrorTrap trap(d);
    XTextProperty text{};
    std::string title;
    if (XGetWMName(d, w, &text) && !trap.Failed() && text.value) {
        char** list = nullptr;
        int count = 0;
        // A positive result counts the characters that could not be converted, so this accepts a
        // partly converted title and refuses only the negative error codes.
        if (Xutf8TextPropertyToTextList(d, &text, &list, &count) >= Success && list && count > 0) title = list[0];
        if (list) XFreeStringList(list);
        XFree(text.value);
    }
    return x11::CutUtf8(title, kMaxTitleBytes);
}

std::string CX11WindowSystem::ClassName(WindowHandle w) const {
    if (!IsWindow(w)) return {};
    // WM_CLASS holds "instance\0class\0"; the class names the program.
    auto value = x11::ReadProperty(m_display.get(), w, XA_WM_CLASS, XA_STRING);
    if (!value || value->format != 8) return {};
    const std::string both(value->bytes.begin(), value->bytes.end());
    const std::size_t zero = both.find('\0');
    if (zero == std::string::npos) return both;
    // For "xterm\0XTerm\0" the first NUL is at 5, and the copy from 6 stops at the next NUL,
    // giving "XTerm".
    return std::string(both.c_str() + zero + 1);
}

// The process comes from the top-level window but the title from the frame window, so that a
// dialog is looked up under its own title. The answer describes the focused object in that window,
// whichever inner window w is, and the call can block for up to kAnswerLimit.
ControlIdentity CX11WindowSystem::Control(WindowHandle w) const {
    if (!IsWindow(w)) return {};
    const WindowHandle top = TopLevelWindow(w);
    if (m_accessible) {
        if (auto focused = m_accessible->FocusedObject(ProcessId(top), Title(FrameWindow(w))))
            return {focused->indexInParent, focused->rolePath};
    }
    // No accessibility: the window's own class, as X11 knows it.
    return {0, ClassName(w)};
}

// The window manager's own record comes first. Without it, the input focus, which may sit on an
// inner window, is raised to its top-level window.
WindowHandle CX11WindowSystem::ForegroundWindow() const {
    if (!m_display) return 0;
    if (auto active = x11::ReadWindowProperty(m_display.get(), m_root, "_NET_ACTIVE_WINDOW"); active && *active != None)
        return static_cast<WindowHandle>(*active);
    const WindowHandle focus = FocusWindow();
    return focus ? TopLevelWindow(focus) : 0;
}

// Sends a request and polls until ForegroundWindow reports the target, blocking the calling thread
// meanwhile. False after the wait means only that the change was not seen in time; it may still
// follow.
bool CX11WindowSystem::SetForegroundWindow(WindowHandle w) {
    if (!IsWindow(w)) return false;
    const WindowHandle target = FrameWindow(w);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = XInternAtom(m_display.get(), "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = kSourcePager;
    event.xclient.data.l[1] = CurrentTime;
    // The window manager listens on the root with these masks, so the event goes there and names
    // the target only in its window field.
    XSendEvent(m_display.get(), m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(m_display.get());

    const auto deadline = std::chrono::steady_clock::now() + kActivationWait;
    while (ForegroundWindow() != target) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kActivationPoll);
    }
    return true;
}

WindowHandle CX11WindowSystem::FocusWindow() const {
    if (!m_display) return 0;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(m_display.get(), &focus, &revert);
    // PointerRoot is a focus mode, not a window, and must not be passed on as a handle.
    if (focus == None || focus == PointerRoot || focus == m_root) return 0;
    return static_cast<WindowHandle>(focus);
}

// Descends from the root, each round asking which child of the current window contains the point,
// until none does. The point stays in root coordinates throughout, so cx and cy are not needed. A
// window that vanishes on the way gives 0, as does a point over the bare root.
WindowHandle CX11WindowSystem::WindowFromPoint(int x, int y) const {
    if (!m_display) return 0;
    Display* d = m_display.get();
    x11::CXErrorTrap trap(d);
    Window current = m_root;
    for (;;) {
        Window child = None;
        int cx = 0;
        int cy = 0;
        if (!XTranslateCoordinates(d, m_root, current, x, y, &cx, &cy, &child) || trap.Failed()) return 0;
        if (child == None) break;
        current = child;
    }
    return current == m_root ? 0 : static_cast<WindowHandle>(current);
}

// An inner window may carry no process id of its own, so its top-level window is asked next,
// unless that is w again.
uint32_t CX11WindowSystem::ProcessId(WindowHandle w) const {
    if (!IsWindow(w)) return 0;
    if (uint32_t pid = x11::WindowProcessId(m_display.get(), w)) return pid;
    const WindowHandle top = TopLevelWindow(w);
    return top != w ? x11::WindowProcessId(m_display.get(), top) : 0;
}

bool CX11WindowSystem::OwnerContradicted(WindowHandle w) const {
    return IsWindow(w) && x11::WindowOwnerOf(m_display.get(), w).contradicted;
}

std::string CX11WindowSystem::ProgramPath(WindowHandle w) const {
    return m_windowPaths ? m_windowPaths->ProgramPath(w) : std::string();
}

bool CX11WindowSystem::IsPanelOrDock(WindowHandle w) const {
    if (!IsWindow(w)) return false;
    Display* d = m_display.get();
    const Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
    // A window can list several types in order of preference; a dock entry counts at any position.
    for (Atom type : x11::ReadAtomList(d, FrameWindow(w), "_NET_WM_WINDOW_TYPE"))
        if (type == dock) return true;
    return false;
}

}  // namespace qk
