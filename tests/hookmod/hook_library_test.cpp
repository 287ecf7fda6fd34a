/*
 * Tests the hook library against a live X server and window manager, by loading it and calling its
 * exported procedures directly. The fixture writes its own window and message atoms into the
 * shared area, installs the hooks and marks the area ready; from then on the library's notices
 * arrive as client messages on that window. Collect reads them, and the tests match them against
 * focus changes, faked keys and faked pointer motion. Draining older messages before an action
 * keeps a late notice from being counted for it.
 */
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "X11TestSupport.h"
#include "hookmod/HookProcs.h"
#include "hookmod/SharedArea.h"
#include "loader/LoadedLibrary.h"
#include "sharedarea/SharedArea.h"

namespace {

using namespace std::chrono_literals;

// A client message reduced to its type and its first data word, which for a focus message is the
// window that took the focus.
struct Notification {
    Atom message;
    uint32_t window;
};

// Plays the main program's part: a window of its own, the shared area
// filled as the first instance fills it, and the library's hooks installed.
class HookLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        mainWindow = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
        focusAtom = XInternAtom(display, qk::hook::kUserFocusMessageName, False);
        activityAtom = XInternAtom(display, qk::hook::kActivityMessageName, False);

        auto opened = qk::CSharedArea::CreateOrOpen();
        ASSERT_TRUE(opened.area);
        // An area that already exists could belong to a running instance, whose contents this test
        // would overwrite.
        ASSERT_FALSE(opened.existed);
        area = std::move(opened.area);
        qk::hook::SharedAreaLayout* view = area->MapForWriting();
        ASSERT_NE(view, nullptr);
        // The shared layout holds 32-bit fields, which is enough for X window ids and atoms.
        view->notifyWindow = static_cast<uint32_t>(mainWindow);
        view->mainWindow = static_cast<uint32_t>(mainWindow);
        view->userFocusMessage = static_cast<uint32_t>(focusAtom);
        view->activityMessage = static_cast<uint32_t>(activityAtom);

        // QK_BIN_DIR must be set in the environment, because a std::string cannot be built from
        // the null pointer getenv would return.
        library = qk::CLoadedLibrary::Load(std::string(std::getenv("QK_BIN_DIR")) + "/" + qk::hook::kHookLibraryFile);
        ASSERT_TRUE(library);
        for (const char* name : {qk::hook::kCbtProcName, qk::hook::kKeyboardProcName, qk::hook::kMouseProcName}) {
            auto* proc = library->Export<qk::hook::HookProc>(name);
            ASSERT_NE(proc, nullptr) << name;
            procs.push_back(proc);
            // Each procedure is its own installer: called with kHookInstall it returns a handle,
            // and with kHookRemove and that handle it takes the hook out again. The handle is
            // stored before it is checked, so procs and handles keep the same length for TearDown
            // even when the check fails.
            handles.push_back(proc(qk::hook::kHookInstall, 0, 0));
            ASSERT_NE(handles.back(), 0) << name;
        }
        view->cbtHook = uint32_t(handles[0]);
        view->keyboardHook = uint32_t(handles[1]);
        view->mouseHook = uint32_t(handles[2]);
        // Comes last, once the window, the atoms and the hook handles are in place, so that the
        // library does not act on a half-filled area.
        qk::hook::SetReady(*view, true);
        XSync(display, False);
    }

    void TearDown() override {
        // Removal has to come before library.reset(), as the procedures live in the loaded library
        // and their pointers are dead once it is unloaded. googletest runs TearDown after a failed
        // SetUp too, so the loop covers only what was stored and the display may still be null.
        for (std::size_t i = 0; i < procs.size(); ++i)
            EXPECT_EQ(procs[i](qk::hook::kHookRemove, static_cast<unsigned long>(handles[i]), 0), 1);
        library.reset();
        area.reset();
        if (display) XCloseDisplay(display);
    }

    // Client messages that reach the main window within the time given.
    std::vector<Notification> Collect(std::chrono::milliseconds within,
                                      const std::function<bool(const std::vector<Notification>&)>& enough) {
        std::vector<Notification> got;
        const auto deadline = std::chrono::steady_clock::now() + within;
        // The predicate is asked before each pass, so a wait ends as soon as the caller has what
        // it needs. A predicate that returns false makes Collect run for the whole time, which the
        // tests use to drain the queue or to show that nothing comes.
        while (std::chrono::steady_clock::now() < deadline && !enough(got)) {
            // Empties Xlib's own queue before poll sleeps on the socket, because poll cannot see
            // events Xlib has already read. The 20 ms limit on poll lets the deadline be checked
            // while the connection is silent.
            while (XPending(display)) {
                XEvent e;
                XNextEvent(display, &e);
                if (e.type == ClientMessage && e.xclient.window == mainWindow)
                    got.push_back({e.xclient.message_type, static_cast<uint32_t>(e.xclient.data.l[0])});
            }
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            ::poll(&fd, 1, 20);
        }
        return got;
    }

    // The client must already be stored in clientA or clientB, since TopLevelOf recognises no
    // other windows.
    bool FocusReportedFor(const std::vector<Notification>& got, Window client) {
        for (const Notification& n : got)
            if (n.message == focusAtom && TopLevelOf(n.window) == client) return true;
        return false;
    }

    Window TopLevelOf(Window w) {
        // The reported window is the client or a child of it inside the manager's frame.
        for (Window c = w; c != None;) {
            // Checked before climbing, so the client itself matches as well as its descendants. A
            // client not set yet is None and cannot match, because the loop ends at None.
            if (c == clientA || c == clientB) return c;
            Window root = None, parent = None, *children = nullptr;
            unsigned n = 0;
            if (!XQueryTree(display, c, &root, &parent, &children, &n)) return None;
            // Xlib allocates the child list, and the caller has to free it although only the
            // parent is used here.
            if (children) XFree(children);
            // Reaching the root means the window lies under neither client.
            c = parent == root ? None : parent;
        }
        return None;
    }

    static std::size_t Count(const std::vector<Notification>& got, Atom message) {
        std::size_t n = 0;
        for (const Notification& x : got) n += x.message == message;
        return n;
    }

    Display* display = nullptr;
    Window mainWindow = None;
    Window clientA = None;
    Window clientB = None;
    Atom focusAtom = None;
    Atom activityAtom = None;
    std::unique_ptr<qk::CSharedArea> area;
    std::unique_ptr<qk::CLoadedLibrary> library;
    // Runs parallel to handles, in the order SetUp loads them: 0 is the CBT hook, 1 the keyboard
    // hook and 2 the mouse hook.
    std::vector<qk::hook::HookProc*> procs;
    std::vector<long> handles;
};

TEST_F(HookLibrary, SwitchingWindowsReportsTheFocusedWindow) {
    qk::test::CChildProcess a(qk::test::XtermCommand("Quillock hook A", "QkHookA"));
    qk::test::CChildProcess b(qk::test::XtermCommand("Quillock hook B", "QkHookB"));
    clientA = qk::test::WaitForClient(display, "Quillock hook A");
    clientB = qk::test::WaitForClient(display, "Quillock hook B");
    ASSERT_NE(clientA, None);
    ASSERT_NE(clientB, None);

    // Let the window manager settle on one of the two, then switch to the other and back.
    ASSERT_TRUE(qk::test::WaitFor([&] {
        const Window active = qk::test::ActiveWindow(display);
        return active == clientA || active == clientB;
    }));
    // Lets the focus changes of start-up settle before the active window is read.
    Collect(300ms, [](auto&) { return false; });
    // Starts with the window that is not active, so that each step is a real change: with A
    // active, the order is B, A, B.
    const Window first = qk::test::ActiveWindow(display) == clientA ? clientB : clientA;
    const Window second = first == clientA ? clientB : clientA;
    for (Window target : {first, second, first}) {
        Collect(100ms, [](auto&) { return false; });  // drop what came before
        qk::test::Activate(display, target);
        // Returns as soon as the notice comes; the full three seconds pass only when it does not.
        const auto got = Collect(3000ms, [&](const auto& g) { return FocusReportedFor(g, target); });
        EXPECT_TRUE(FocusReportedFor(got, target)) << "window " << target;
    }
}

// A window of a connection of its own, shown and given the focus by the window
// manager. Closing the connection destroys the window; the server hands the freed
// client slot, and with it the same window id, to the next connection.
class CShortLivedWindow {
public:
    explicit CShortLivedWindow(const char* title) : m_display(XOpenDisplay(nullptr)) {
        if (!m_display) return;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 200, 100, 0, 0, 0);
        XStoreName(m_display, m_window, title);
        XMapWindow(m_display, m_window);
        // Pushes the requests out to the server; no later call on this connection would flush them
        // before it is closed.
        XSync(m_display, False);
    }
    ~CShortLivedWindow() { Close(); }
    Window Id() const { return m_window; }
    // May run twice, once by hand and once from the destructor, so the pointer is cleared.
    // m_window keeps the id of the destroyed window.
    void Close() {
        if (m_display) XCloseDisplay(m_display);
        m_display = nullptr;
    }

private:
    Display* m_display;
    Window m_window = None;
};

TEST_F(HookLibrary, AWindowReopenedUnderTheIdOfAClosedOneIsReportedAgain) {
    Window firstId = None;
    {
        CShortLivedWindow first("Quillock hook reused");
        clientA = first.Id();
        ASSERT_TRUE(qk::test::WaitFor([&] { return qk::test::ActiveWindow(display) == clientA; }));
        const auto got = Collect(3000ms, [&](const auto& g) { return FocusReportedFor(g, clientA); });
        ASSERT_TRUE(FocusReportedFor(got, clientA));
        firstId = clientA;
        first.Close();
    }
    // The window manager goes on naming the closed window as the active one, and
    // nothing else happens until the new window takes its place under the same id.
    Collect(300ms, [](auto&) { return false; });

    // This has to be the next connection the server accepts, or the freed slot goes to another
    // client and the id check below fails.
    CShortLivedWindow second("Quillock hook reused");
    ASSERT_EQ(second.Id(), firstId) << "the server gave the reopened window another id";
    clientA = second.Id();
    // This can hold at once, since the manager may still name the old id. What counts is the
    // Collect after it: the drain above removed the first window's notices, so the id alone is
    // enough to credit a new one to the second window.
    ASSERT_TRUE(qk::test::WaitFor([&] { return qk::test::ActiveWindow(display) == clientA; }));
    const auto got = Collect(3000ms, [&](const auto& g) { return FocusReportedFor(g, clientA); });
    EXPECT_TRUE(FocusReportedFor(got, clientA));
}

TEST_F(HookLibrary, TypingAndPointerMotionReportActivity) {
    Collect(100ms, [](auto&) { return false; });
    // Shift alone is a key stroke that types no character into whichever window has the focus.
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    XTestFakeKeyEvent(display, shift, True, 0);
    XTestFakeKeyEvent(display, shift, False, 0);
    XSync(display, False);
    auto got = Collect(2000ms, [&](const auto& g) { return Count(g, activityAtom) > 0; });
    EXPECT_GE(Count(got, activityAtom), 1u);

    Collect(200ms, [](auto&) { return false; });
    // Each motion goes to a new place, x running from 200 to 445, and is synchronised on its own,
    // so the server handles fifty separate moves.
    for (int i = 0; i < 50; ++i) {
        XTestFakeMotionEvent(display, -1, 200 + i * 5, 300, 0);
        XSync(display, False);
    }
    got = Collect(2000ms, [&](const auto& g) { return Count(g, activityAtom) > 0; });
    EXPECT_GE(Count(got, activityAtom), 1u);
    // Fifty motions within moments are folded into a few messages.
    EXPECT_LT(Count(got, activityAtom), 10u);
}

TEST_F(HookLibrary, NothingIsSentBeforeTheAreaIsReadyOrAfterRemoval) {
    qk::hook::SharedAreaLayout* view = area->MapForWriting();
    qk::hook::SetReady(*view, false);
    // Lets messages sent before the flag went down arrive and be dropped.
    Collect(200ms, [](auto&) { return false; });
    XTestFakeMotionEvent(display, -1, 50, 60, 0);
    XSync(display, False);
    // Both kinds of message count here, so a focus notice would fail the check as well.
    EXPECT_TRUE(Collect(500ms, [](auto&) { return false; }).empty());
    qk::hook::SetReady(*view, true);

    EXPECT_EQ(procs[2](qk::hook::kHookRemove, static_cast<unsigned long>(handles[2]), 0), 1);
    // The first removal uses up the handle, so the same call now reports 0.
    EXPECT_EQ(procs[2](qk::hook::kHookRemove, static_cast<unsigned long>(handles[2]), 0), 0);
    handles[2] = procs[2](qk::hook::kHookInstall, 0, 0);  // TearDown removes it again
    EXPECT_NE(handles[2], 0);
    EXPECT_EQ(procs[0](0, 0, 0), 0);  // an ordinary hook call chains to nothing
}

}  // namespace
