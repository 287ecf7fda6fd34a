/*
 * Runs automatic login against real xterm windows and counts the requests it posts. The first
 * window's program, title and input path are stored as a database entry; TargetActivated is then
 * called by hand with the focus windows, and CRequests keeps what is posted. The record of handled
 * windows lives through the whole test, so the count may rise to two only when a new window with
 * the stored texts appears.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "X11TestSupport.h"
#include "database/DbLock.h"
#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "loader/WindowPathLibrary.h"
#include "targets/AutoLogin.h"
#include "targets/TargetBlock.h"
#include "targets/WindowIdentity.h"
#include "x11/X11WindowSystem.h"

namespace qk {

namespace {

class CRequests : public qk::login::ILoginRequestSink {
public:
    // Copies the request, since r frees the original on return.
    void PostLoginRequest(std::unique_ptr<qk::login::LoginRequest> r) override { got.push_back(*r); }
    std::vector<qk::login::LoginRequest> got;
};

class CDocument : public qk::IAutoLoginDocument {
public:
    bool AutoLoginPaused() const override { return false; }
    int BusyCount() const override { return 0; }  // the handler would have lowered it again
    // Counts nothing, so BusyCount stays 0 and later activations meet an idle document.
    void RaiseBusy() override {}
};

// A window captured once (its texts stored in a login) is logged into
// automatically when it gets the focus, once per window.
TEST(AutoLoginOnRealWindows, ACapturedProgramIsRecognisedWhenItIsFocused) {
    qk::CWindowPathLibrary paths;
    ASSERT_EQ(paths.Load(std::getenv("QK_BIN_DIR")), qk::CWindowPathLibrary::LoadResult::Loaded);
    qk::CX11WindowSystem ws(&paths);
    ASSERT_TRUE(ws.IsConnected());
    Display* d = ws.NativeDisplay();

    // The focus may lie in a window inside the client, so its top-level window is compared. On
    // timeout the last focus read is returned, which may be 0 or another window.
    auto focusedIn = [&](Window client) {
        qk::WindowHandle focus = 0;
        EXPECT_TRUE(ws.SetForegroundWindow(client));
        qk::test::WaitFor([&] {
            focus = ws.FocusWindow();
            return focus != 0 && ws.TopLevelWindow(focus) == client;
        });
        return focus;
    };

    // Held by pointer so that reset() can kill this xterm in the middle of the test.
    auto first = std::make_unique<qk::test::CChildProcess>(qk::test::XtermCommand("Quillock auto", "QkAutoTerm"));
    const Window w1 = qk::test::WaitForClient(d, "Quillock auto");
    ASSERT_NE(w1, None);
    const qk::WindowHandle focus1 = focusedIn(w1);
    ASSERT_NE(focus1, 0u);

    CPwdDatabase db;
    CDbLock lock(&db);
    auto login = std::make_unique<CPwdAppItem>();
    login->SetFlags(qk::kEntryAutoLogin);
    login->SetMatchFlags(qk::kMatchAll);
    login->SetTargetBlock(qk::BuildTargetBlock(qk::kMatchAll, qk::ProgramFileName(qk::WindowProgramPath(ws, focus1)),
                                               qk::WindowTitle(ws, focus1), qk::WindowInputPath(ws, focus1)));
    // login is moved into the database below; the entry's Id is read through this pointer
    // afterwards.
    const CPwdAppItem* stored = login.get();
    uint32_t root = 0;
    db.RootFolder(qk::kKindApp, &root);
    ASSERT_TRUE(db.AddEntry(root, std::move(login)));

    CRequests requests;
    CDocument document;
    qk::CNoWebPageSource noBrowser;
    qk::CHandledWindows handled(ws);
    qk::CAutoLogin autoLogin(ws, &noBrowser, lock, document, handled, requests, nullptr, /*mainWindow=*/0);

    autoLogin.TargetActivated(focus1);
    ASSERT_EQ(requests.got.size(), 1u);
    EXPECT_EQ(requests.got[0].target, focus1);
    EXPECT_EQ(requests.got[0].id, stored->Id());
    autoLogin.TargetActivated(focus1);
    EXPECT_EQ(requests.got.size(), 1u);

    // Another program's window is not the target.
    qk::test::CChildProcess other(qk::test::XtermCommand("Quillock other", "QkAutoTerm"));
    // Program and class are those of the captured window; the title alone sets this one apart,
    // which is enough to fail kMatchAll.
    const Window w2 = qk::test::WaitForClient(d, "Quillock other");
    ASSERT_NE(w2, None);
    autoLogin.TargetActivated(focusedIn(w2));
    EXPECT_EQ(requests.got.size(), 1u);

    // The login window closes and opens again: a new window, a new login.
    first.reset();
    // The old window must be gone first, or the search by title below could find w1 again.
    ASSERT_TRUE(qk::test::WaitFor([&] { return !ws.IsWindow(w1); }));
    qk::test::CChildProcess again(qk::test::XtermCommand("Quillock auto", "QkAutoTerm"));
    const Window w3 = qk::test::WaitForClient(d, "Quillock auto");
    ASSERT_NE(w3, None);
    const qk::WindowHandle focus3 = focusedIn(w3);
    autoLogin.TargetActivated(focus3);
    EXPECT_EQ(requests.got.size(), 2u) << qk::WindowInputPath(ws, focus3) << " " << qk::WindowTitle(ws, focus3) << " "
                                       << qk::WindowProgramPath(ws, focus3) << " vs "
                                       << qk::WindowInputPath(ws, focus1);
}

}  // namespace

}  // namespace qk
