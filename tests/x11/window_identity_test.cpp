/*
 * Checks what is reported about real X11 windows: process, program path, title, class, input path,
 * owner and top-level window, and whether they match a stored target. The fixture loads the path
 * library and connects to the display; the tests then start xterms or create plain windows of
 * their own and compare the answers. Changes made with raw Xlib calls are followed by XSync, so
 * that the server has handled them before ws is asked. The session needs a window manager that
 * reparents its clients.
 */
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "X11TestSupport.h"
#include "loader/WindowPathLibrary.h"
#include "targets/TargetBlock.h"
#include "targets/WindowIdentity.h"
#include "x11/X11WindowSystem.h"

namespace {

using qk::test::CChildProcess;

std::string BinDir() {
    const char* dir = std::getenv("QK_BIN_DIR");
    return dir ? dir : "";
}

// Resolves symbolic links, because the link /proc/<pid>/exe that the library reads names the
// resolved file and would not equal a link such as /bin/xterm. A path that cannot be resolved
// gives "".
std::string RealPath(const char* path) {
    char resolved[PATH_MAX];
    return ::realpath(path, resolved) ? resolved : "";
}

std::string WhichXterm() {
    for (const char* p : {"/usr/bin/xterm", "/bin/xterm"})
        if (::access(p, X_OK) == 0) return RealPath(p);
    return "";
}

class WindowIdentity : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(paths.Load(BinDir()), qk::CWindowPathLibrary::LoadResult::Loaded);
        ASSERT_TRUE(ws.IsConnected());
        display = ws.NativeDisplay();
    }
    // ws is built with the address of paths, so paths has to be declared first: it is constructed
    // earlier and destroyed later.
    qk::CWindowPathLibrary paths;
    qk::CX11WindowSystem ws{&paths};
    Display* display = nullptr;
};

TEST_F(WindowIdentity, TextsOfARealWindow) {
    CChildProcess term(qk::test::XtermCommand("Quillock identity", "QkIdentTerm"));
    const Window w = qk::test::WaitForClient(display, "Quillock identity");
    ASSERT_NE(w, None);

    EXPECT_TRUE(ws.IsWindow(w));
    EXPECT_EQ(ws.TopLevelWindow(w), w);
    EXPECT_EQ(ws.FrameWindow(w), w);
    // execvp replaces the forked child in place, so xterm runs under the very pid that fork
    // returned.
    EXPECT_EQ(ws.ProcessId(w), static_cast<uint32_t>(term.Pid()));
    EXPECT_EQ(qk::WindowProgramPath(ws, w), WhichXterm());
    EXPECT_EQ(qk::WindowTitle(ws, w), "Quillock identity");
    EXPECT_EQ(ws.ClassName(w), "QkIdentTerm");
    EXPECT_FALSE(ws.IsPanelOrDock(w));

    // The window manager's frame around the client stands for the client.
    qk::WindowHandle wmFrame = w;
    while (ws.Parent(wmFrame) != 0) wmFrame = ws.Parent(wmFrame);
    // The walk above ended at the outermost window that ws reports; it differs from the client
    // only when the window manager has put a frame around it.
    EXPECT_NE(wmFrame, w) << "openbox reparents its clients";
    EXPECT_EQ(ws.TopLevelWindow(wmFrame), w);

    // xterm offers no accessibility: the input path falls back to class names.
    ASSERT_TRUE(ws.SetForegroundWindow(w));
    ASSERT_TRUE(qk::test::WaitFor([&] { return ws.FocusWindow() != 0 && ws.TopLevelWindow(ws.FocusWindow()) == w; }));
    const qk::WindowHandle focus = ws.FocusWindow();
    // Three parts: "0000", the class of the focus window, and the class of the client.
    EXPECT_EQ(qk::WindowInputPath(ws, focus), "0000/" + ws.ClassName(focus) + "/QkIdentTerm");
    EXPECT_EQ(qk::WindowTitle(ws, focus), "Quillock identity");
}

TEST_F(WindowIdentity, ARealWindowMatchesItsStoredTargetUntilItChanges) {
    CChildProcess term(qk::test::XtermCommand("Quillock match", "QkMatchTerm"));
    const Window w = qk::test::WaitForClient(display, "Quillock match");
    ASSERT_NE(w, None);

    const std::string input = qk::WindowInputPath(ws, w);
    // Two targets for one window: byName holds the bare file name, byPath the full path.
    // kEntryFullProgramPath demands the whole path, so byName matches without the flag and fails
    // with it.
    const auto byName = qk::BuildTargetBlock(qk::kMatchAll, "xterm", "Quillock match", input);
    EXPECT_TRUE(qk::WindowMatchesTarget(ws, w, qk::kMatchAll, byName, 0));
    const auto byPath = qk::BuildTargetBlock(qk::kMatchAll, WhichXterm(), "Quillock match", input);
    EXPECT_TRUE(qk::WindowMatchesTarget(ws, w, qk::kMatchAll, byPath, qk::kEntryFullProgramPath));
    EXPECT_FALSE(qk::WindowMatchesTarget(ws, w, qk::kMatchAll, byName, qk::kEntryFullProgramPath));

    XStoreName(display, w, "Quillock renamed");
    // XStoreName sets WM_NAME alone. Title prefers _NET_WM_NAME and would go on giving the old
    // name if that property stayed.
    XDeleteProperty(display, w, XInternAtom(display, "_NET_WM_NAME", False));
    XSync(display, False);
    EXPECT_EQ(ws.Title(w), "Quillock renamed");
    EXPECT_FALSE(qk::WindowMatchesTarget(ws, w, qk::kMatchAll, byName, 0));

    // WM_NAME as Latin-1 STRING arrives as UTF-8; _NET_WM_NAME wins and is cut at 511 bytes.
    XStoreName(display, w, "Caf\xe9");
    XSync(display, False);
    // The single Latin-1 byte E9 becomes the two UTF-8 bytes C3 A9.
    EXPECT_EQ(ws.Title(w), "Caf\xc3\xa9");
    std::string longTitle(510, 'x');
    longTitle += "\xc3\xa9";  // a two-byte character across the limit
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    XChangeProperty(display, w, netName, XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(longTitle.data()), int(longTitle.size()));
    XSync(display, False);
    // The title has 510 + 2 = 512 bytes. A plain cut at 511 would leave the lone byte C3, so the
    // half character goes too and 510 bytes remain.
    EXPECT_EQ(ws.Title(w), std::string(510, 'x'));

    term.Kill();
    // The process is dead once Kill returns, but the server drops its windows on its own time, so
    // wait before asking about a gone window.
    ASSERT_TRUE(qk::test::WaitFor([&] { return !ws.IsWindow(w); }));
    EXPECT_FALSE(qk::WindowMatchesTarget(ws, w, qk::kMatchWindowTitle, byName, 0));
    EXPECT_EQ(qk::WindowTitle(ws, w), "");
    EXPECT_EQ(qk::ControlIdText(ws, w).id, -1);
}

TEST_F(WindowIdentity, ForegroundAndPointFollowTheWindowManager) {
    CChildProcess a(qk::test::XtermCommand("Quillock first", "QkTermA"));
    CChildProcess b(qk::test::XtermCommand("Quillock second", "QkTermB"));
    const Window wa = qk::test::WaitForClient(display, "Quillock first");
    const Window wb = qk::test::WaitForClient(display, "Quillock second");
    ASSERT_NE(wa, None);
    ASSERT_NE(wb, None);

    EXPECT_TRUE(ws.SetForegroundWindow(wa));
    EXPECT_EQ(ws.ForegroundWindow(), wa);
    EXPECT_TRUE(ws.SetForegroundWindow(wb));
    EXPECT_EQ(ws.ForegroundWindow(), wb);

    Window child = None;
    int x = 0;
    int y = 0;
    // Turns the point 5,5 inside wb into root coordinates. Both xterms ask for the same place,
    // +100+100, and wb was activated last, so it is expected on top there.
    XTranslateCoordinates(display, wb, DefaultRootWindow(display), 5, 5, &x, &y, &child);
    EXPECT_EQ(ws.TopLevelWindow(ws.WindowFromPoint(x, y)), wb);
    EXPECT_FALSE(ws.SetForegroundWindow(0x7fffffff));
}

TEST_F(WindowIdentity, ADialogBelongsToItsOwnersTopLevelWindow) {
    auto makeWindow = [&](const char* title) {
        const Window w = XCreateSimpleWindow(display, DefaultRootWindow(display), 50, 50, 200, 100, 0, 0, 0);
        XStoreName(display, w, title);
        return w;
    };
    const Window owner = makeWindow("Quillock owner");
    const Window dialog = makeWindow("Quillock dialog");
    // Set before mapping, so that the window manager finds the relation when it first handles the
    // dialog.
    XSetTransientForHint(display, dialog, owner);
    XMapWindow(display, owner);
    XMapWindow(display, dialog);
    XSync(display, False);
    ASSERT_NE(qk::test::WaitForClient(display, "Quillock dialog"), None);
    ASSERT_NE(qk::test::WaitForClient(display, "Quillock owner"), None);

    // The owner link counts for Parent and TopLevelWindow but not for FrameWindow, which stays at
    // the dialog.
    EXPECT_EQ(ws.Parent(dialog), owner);
    EXPECT_EQ(ws.TopLevelWindow(dialog), owner);
    EXPECT_EQ(ws.FrameWindow(dialog), dialog);
    EXPECT_EQ(qk::WindowTitle(ws, dialog), "Quillock dialog");

    // Owners that point at each other end the walk instead of looping.
    XSetTransientForHint(display, owner, dialog);
    XSync(display, False);
    const qk::WindowHandle top = ws.TopLevelWindow(dialog);
    // Which of the two ends the walk is left open; what counts is that it returns, and with one of
    // them.
    EXPECT_TRUE(top == owner || top == dialog);
    XDestroyWindow(display, dialog);
    XDestroyWindow(display, owner);
    XSync(display, False);
}

TEST_F(WindowIdentity, ADockIsRecognisedAsAPanel) {
    // The session's tray host is a dock window.
    Window dock = None;
    // Three seconds instead of the default ten: a session without a tray host is allowed and ends
    // in a skip.
    qk::test::WaitFor(
        [&] {
            dock = qk::test::FindClientByTitle(display, "panel");
            return dock != None;
        },
        std::chrono::milliseconds(3000));
    if (dock == None) GTEST_SKIP() << "no tray host in this session";
    EXPECT_TRUE(ws.IsPanelOrDock(dock));
}

TEST(WindowPathLibrary, AGoneWindowGivesAnEmptyTextNeverNull) {
    void* lib = ::dlopen((BinDir() + "/libwinexe.so").c_str(), RTLD_NOW);
    ASSERT_NE(lib, nullptr);
    using Fn = char*(uint32_t);
    auto* fn = reinterpret_cast<Fn*>(::dlsym(lib, "GetWndAppExePath"));
    ASSERT_NE(fn, nullptr);
    // The library frees its previous result on each call, so gone has to be checked before fn runs
    // again, and both strings before dlclose.
    const char* gone = fn(0x7ffffff0);
    ASSERT_NE(gone, nullptr);
    EXPECT_STREQ(gone, "");
    const char* none = fn(0);
    ASSERT_NE(none, nullptr);
    EXPECT_STREQ(none, "");
    ::dlclose(lib);

    // The test program lives in the program folder, beside the library.
    qk::CWindowPathLibrary own;
    EXPECT_EQ(own.LoadFromProgramFolder(), qk::CWindowPathLibrary::LoadResult::Loaded);

    qk::CWindowPathLibrary missing;
    EXPECT_EQ(missing.Load("/nonexistent"), qk::CWindowPathLibrary::LoadResult::LibraryMissing);
    // After a failed load the object still answers, with an empty path.
    EXPECT_EQ(missing.ProgramPath(1), "");
}

}  // namespace

namespace {

// A window of this test process that claims to belong to `claimedPid`.
Window WindowClaiming(Display* d, long claimedPid) {
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 50, 50, 0, 0, 0);
    XStoreName(d, w, "Quillock claimant");
    // 0 leaves _NET_WM_PID unset, like a program that says nothing about its process.
    if (claimedPid) {
        const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
        // Xlib takes format 32 data as an array of long, even where long has 64 bits; hence the
        // type of claimedPid.
        XChangeProperty(d, w, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&claimedPid), 1);
    }
    XSync(d, False);
    return w;
}

}  // namespace

TEST_F(WindowIdentity, AWindowClaimingAnotherProgramsPidHasNoProgramAndMatchesNothing) {
    CChildProcess term(qk::test::XtermCommand("Quillock real term", "QkRealTerm"));
    const Window real = qk::test::WaitForClient(display, "Quillock real term");
    ASSERT_NE(real, None);
    // Shows that the process claimed below does have a readable program path, so an empty answer
    // for the forged window comes from the false claim.
    ASSERT_EQ(qk::WindowProgramPath(ws, real), WhichXterm());

    // The server knows this process created the window, whatever it claims.
    const Window forged = WindowClaiming(display, term.Pid());
    EXPECT_EQ(ws.ProcessId(forged), 0u);
    EXPECT_EQ(ws.ProgramPath(forged), "");
    EXPECT_TRUE(ws.OwnerContradicted(forged));
    const auto byPath = qk::BuildTargetBlock(qk::kMatchProgramPath, WhichXterm(), "", "");
    EXPECT_FALSE(qk::WindowMatchesTarget(ws, forged, qk::kMatchProgramPath, byPath, qk::kEntryFullProgramPath));
    const auto byName = qk::BuildTargetBlock(qk::kMatchProgramPath, "xterm", "", "");
    EXPECT_FALSE(qk::WindowMatchesTarget(ws, forged, qk::kMatchProgramPath, byName, 0));
    const auto byTitle = qk::BuildTargetBlock(qk::kMatchWindowTitle, "", "Quillock claimant", "");
    // A contradicted owner defeats even a target of the title alone: the title is equal, and the
    // windows below match this same block.
    EXPECT_FALSE(qk::WindowMatchesTarget(ws, forged, qk::kMatchWindowTitle, byTitle, 0));

    // Telling the truth, or nothing, gives this process.
    const Window honest = WindowClaiming(display, getpid());
    const Window silent = WindowClaiming(display, 0);
    for (Window w : {honest, silent}) {
        EXPECT_EQ(ws.ProcessId(w), static_cast<uint32_t>(getpid()));
        EXPECT_FALSE(ws.OwnerContradicted(w));
        EXPECT_TRUE(qk::WindowMatchesTarget(ws, w, qk::kMatchWindowTitle, byTitle, 0));
    }
    for (Window w : {forged, honest, silent}) XDestroyWindow(display, w);
    XSync(display, False);
}
