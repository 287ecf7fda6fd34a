/*
 * Drives the automatic login logic with an in-memory database, recorded windows and small fakes
 * for document, request sink, retry timer and browser. A test adds logins, reports an activated
 * window or asks for a check, and then looks at the requests the sink collected. No handler
 * consumes those requests, so the tests themselves lower the busy count and record filled pages
 * where a real handler would. Time does not pass either: waits are written to a list and the timer
 * fires on demand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "FakeWindowSystem.h"
#include "pagedesc/IePageInfo.h"
#include "database/DbLock.h"
#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "database/PwdWebItem.h"
#include "targets/AutoLogin.h"
#include "targets/TargetBlock.h"
#include "targets/WindowIdentity.h"

namespace qk {

namespace {

using namespace std::chrono_literals;

constexpr qk::WindowHandle kMain = 10;
constexpr qk::WindowHandle kPanel = 20;
constexpr qk::WindowHandle kApp = 100;       // a top-level login window
constexpr qk::WindowHandle kAppInput = 101;  // its focused input control
constexpr qk::WindowHandle kBrowser = 300;

// The busy count is raised by the code under test and lowered by hand in the tests. A count left
// at 1 would block the next login and hide the reason a test wants to check.
class CDocument : public qk::IAutoLoginDocument {
public:
    bool AutoLoginPaused() const override { return paused; }
    int BusyCount() const override { return busy; }
    void RaiseBusy() override { ++busy; }
    bool paused = false;
    int busy = 0;
};

class CSink : public qk::login::ILoginRequestSink {
public:
    void PostLoginRequest(std::unique_ptr<qk::login::LoginRequest> r) override {
        // The callback runs before the request is stored, while the posting check is still on the
        // stack. That lets a test start a second check from inside the first.
        if (onPost) onPost();
        requests.push_back(*r);
    }
    std::vector<qk::login::LoginRequest> requests;
    std::function<void()> onPost;
};

// Running means that a callback is stored, so there is no separate state to keep in step.
class CTimer : public qk::IRetryTimer {
public:
    bool IsRunning() const override { return fire != nullptr; }
    void Start(std::chrono::milliseconds interval, std::function<void()> f) override {
        ++starts;
        lastInterval = interval;
        fire = std::move(f);
    }
    void Fire() {
        // The callback is moved out and the member cleared before the call. The callback therefore
        // sees a stopped timer and may start it again without its new function being overwritten.
        auto f = std::move(fire);
        fire = nullptr;
        f();
    }
    int starts = 0;
    std::chrono::milliseconds lastInterval{0};
    std::function<void()> fire;
};

class CWebSource : public qk::IWebPageSource {
public:
    std::optional<qk::WindowHandle> BrowserWindowOf(qk::WindowHandle w) override {
        // Just the one browser window counts as a browser; every other handle takes the
        // application path.
        return w == kBrowser ? std::optional<qk::WindowHandle>(kBrowser) : std::nullopt;
    }
    std::optional<qk::WebPageState> CurrentPage(qk::WindowHandle) override { return page; }
    std::optional<qk::WebPageState> page;
};

class AutoLogin : public ::testing::Test {
protected:
    // The records must agree with the defaults of AddAppLogin. Control 1 of class "frame>text" in
    // a window of class "Login" corresponds to the input text "0001/frame>text/Login".
    void SetUp() override {
        lock.SetDatabase(&db);
        ws.windows[kMain] = {0, "Quillock", "Quillock", 0, "", "/opt/Quillock/Quillock", false};
        ws.windows[kPanel] = {0, "panel", "Trayer", 0, "", "/usr/bin/trayer", true};
        ws.windows[kApp] = {0, "Sign in", "Login", 0, "", "/opt/app/bin/login", false};
        ws.windows[kAppInput] = {kApp, "", "", 1, "frame>text", "", false};
        ws.windows[kBrowser] = {0, "Bank - Chromium", "Chromium", 0, "", "/usr/lib/chromium/chromium", false};
        Make(web);
    }

    // Builds the object again with another page source, while database, windows and fakes stay the
    // same. The wait function notes the duration and returns at once, which keeps the tests fast
    // and the delays checkable.
    void Make(qk::IWebPageSource& pages) {
        autoLogin = std::make_unique<qk::CAutoLogin>(
            ws, &pages, lock, document, handled, sink, &timer, kMain, [this] { return typing; },
            [this](std::chrono::milliseconds ms) { waits.push_back(ms); });
    }

    uint32_t AddAppLogin(uint16_t entryFlags, uint16_t matchFlags, const std::string& program,
                         const std::string& title = "Sign in", const std::string& input = "0001/frame>text/Login") {
        auto item = std::make_unique<CPwdAppItem>();
        item->SetFlags(entryFlags);
        item->SetMatchFlags(matchFlags);
        // The block is built with the same match flags as the item, because texts that are not
        // selected are left out of it.
        item->SetTargetBlock(qk::BuildTargetBlock(matchFlags, program, title, input));
        item->SetMatchFlags(matchFlags);
        // The plain pointer is taken before ownership moves to the database, as the id is read
        // from the entry after it has been added.
        CPwdAppItem* raw = item.get();
        uint32_t root = 0;
        db.RootFolder(qk::kKindApp, &root);
        EXPECT_TRUE(db.AddEntry(root, std::move(item)));
        return raw->Id();
    }

    uint32_t AddWebLogin(uint16_t entryFlags, const std::string& address, const std::string& title) {
        auto item = std::make_unique<CPwdWebItem>();
        item->SetFlags(entryFlags);
        auto page = std::make_unique<CIePageInfo>();
        page->SetAddress(address);
        page->SetTitle(title);
        item->SetPage(std::move(page));
        CPwdWebItem* raw = item.get();
        uint32_t root = 0;
        db.RootFolder(qk::kKindWeb, &root);
        EXPECT_TRUE(db.AddEntry(root, std::move(item)));
        return raw->Id();
    }

    CPwdDatabase db;
    CDbLock lock;
    CFakeWindowSystem ws;
    CDocument document;
    CSink sink;
    CTimer timer;
    CWebSource web;
    bool typing = false;
    std::vector<std::chrono::milliseconds> waits;
    // Built from `ws`, so it has to be declared after it; members are constructed in order of
    // declaration.
    qk::CHandledWindows handled{ws};
    // Declared last and so destroyed first, while the fixture members it was given still exist.
    std::unique_ptr<qk::CAutoLogin> autoLogin;
};

TEST_F(AutoLogin, AMatchingWindowIsLoggedIntoOnceUntilItCloses) {
    const uint32_t id = AddAppLogin(qk::kEntryAutoLogin, qk::kMatchAll, "login");
    autoLogin->TargetActivated(kAppInput);

    ASSERT_EQ(sink.requests.size(), 1u);
    EXPECT_EQ(sink.requests[0].target, kAppInput);
    EXPECT_EQ(sink.requests[0].kind, qk::kKindApp);
    EXPECT_EQ(sink.requests[0].id, id);
    // Equality instead of a bit test: these two flags must be set and no others.
    EXPECT_EQ(sink.requests[0].flags, qk::login::kReqBusyRaised | qk::login::kReqAutomatic);
    EXPECT_EQ(document.busy, 1);
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{150ms, 300ms}));
    // The record is kept under the top-level window 100, not under the input control 101 that was
    // activated.
    EXPECT_TRUE(autoLogin->HandledWindows().Contains(kApp));

    document.busy = 0;  // the login handler lowered it
    // With the busy count back at 0, the record of the handled window is what must stop this
    // second login.
    autoLogin->TargetActivated(kAppInput);
    EXPECT_EQ(sink.requests.size(), 1u);

    // The window closes; a new window of the same program is logged into again.
    ws.windows.erase(kAppInput);
    // The copy has to be made before the old entry is erased. The new window differs from the old
    // one in its handle alone.
    ws.windows[200] = ws.windows[kApp];
    ws.windows.erase(kApp);
    ws.windows[201] = {200, "", "", 1, "frame>text", "", false};
    autoLogin->TargetActivated(201);
    EXPECT_EQ(sink.requests.size(), 2u);
    // The record of the closed window has to be gone as well, or a later window with the same id
    // would be skipped.
    EXPECT_FALSE(autoLogin->HandledWindows().Contains(kApp));
}

TEST_F(AutoLogin, AWindowIdTakenOverByAnotherProcessIsANewWindow) {
    AddAppLogin(qk::kEntryAutoLogin, qk::kMatchAll, "login");
    ws.windows[kApp].pid = 4000;
    autoLogin->TargetActivated(kAppInput);
    ASSERT_EQ(sink.requests.size(), 1u);
    document.busy = 0;

    // The program closed and started again; the X server gave the new window the old id.
    ws.windows[kApp].pid = 4100;
    // The handle is still 100 and the title and class are unchanged. The process id, 4000 before
    // and 4100 now, is the one difference that can mark the window as new.
    autoLogin->TargetActivated(kAppInput);
    EXPECT_EQ(sink.requests.size(), 2u);
}

TEST_F(AutoLogin, OnlyLoginsMatchingOnProgramAndTitleTakePart) {
    AddAppLogin(qk::kEntryAutoLogin, qk::kMatchWindowTitle, "login");       // title only
    AddAppLogin(0, qk::kMatchAll, "login");                                 // not automatic
    AddAppLogin(qk::kEntryAutoLogin, qk::kMatchAll, "/opt/app/bin/login");  // full path, flag missing
    const uint32_t full = AddAppLogin(qk::kEntryAutoLogin | qk::kEntryFullProgramPath,
                                      qk::kMatchProgramPath | qk::kMatchWindowTitle, "/opt/app/bin/login");
    autoLogin->TargetActivated(kAppInput);
    // The first three entries each fail one condition. The third stores a full path without the
    // flag for it, so it does not match; the fourth has the flag and is the one chosen.
    ASSERT_EQ(sink.requests.size(), 1u);
    EXPECT_EQ(sink.requests[0].id, full);
}

TEST_F(AutoLogin, TheMainWindowPanelsAndTypingDoNotChangeTheLastTarget) {
    autoLogin->TargetActivated(kAppInput);
    EXPECT_EQ(autoLogin->LastTargetWindow(), kAppInput);
    autoLogin->TargetActivated(kMain);
    autoLogin->TargetActivated(kPanel);
    EXPECT_EQ(autoLogin->LastTargetWindow(), kAppInput);
    // The panel does become the last focus window, although it left the last target alone. The two
    // values follow different rules.
    EXPECT_EQ(autoLogin->LastFocusWindow(), kPanel);
    typing = true;
    autoLogin->TargetActivated(kBrowser);
    EXPECT_EQ(autoLogin->LastTargetWindow(), kAppInput);
    autoLogin->TargetActivated(999);  // gone: nothing changes
    // The browser was activated during typing and still counts as the last focus window, so typing
    // holds back the target alone. The unknown handle 999 changes neither.
    EXPECT_EQ(autoLogin->LastFocusWindow(), kBrowser);
}

TEST_F(AutoLogin, StopsWhenBusyPausedReenteredOrTheControlIsGone) {
    AddAppLogin(qk::kEntryAutoLogin, qk::kMatchAll, "login");
    document.paused = true;
    // This activation posts nothing, but it supplies the target for the later checks, which take
    // no window of their own.
    autoLogin->TargetActivated(kAppInput);
    document.paused = false;
    document.busy = 1;
    autoLogin->AutoLoginCheck();
    document.busy = 0;
    {
        // The scope matters: the access must be released before the check below that is expected
        // to post.
        CDbAccess held(lock);  // the database is in use elsewhere
        autoLogin->AutoLoginCheck();
    }
    EXPECT_TRUE(sink.requests.empty());

    // A check started while one is running (a message pumped inside) does nothing.
    int nested = 0;
    sink.onPost = [&] {
        ++nested;
        autoLogin->AutoLoginCheck();
    };
    autoLogin->AutoLoginCheck();
    EXPECT_EQ(sink.requests.size(), 1u);
    // A nested check that posted would call this callback again and raise the count beyond 1.
    EXPECT_EQ(nested, 1);

    // A second window of the program whose control reports no identifier.
    document.busy = 0;
    ws.windows[400] = ws.windows[kApp];
    ws.windows[401] = {400, "", "", -1, "frame>text", "", false};
    autoLogin->TargetActivated(401);
    EXPECT_EQ(sink.requests.size(), 1u);
    // The same window works once its control has an identifier, so the failed attempt with -1 must
    // not have recorded it as handled.
    ws.windows[401].controlId = 1;
    autoLogin->TargetActivated(401);
    EXPECT_EQ(sink.requests.size(), 2u);
}

TEST_F(AutoLogin, WebPagesWaitForLoadingAndAreFilledOncePerAddress) {
    const uint32_t id = AddWebLogin(qk::kEntryAutoLogin, "https://bank.example/login", "Bank");
    AddWebLogin(qk::kEntryAutoLogin, "", "Bank");  // no address: never matches

    // The last field says whether loading is complete. While it is false, a check starts the 500
    // ms timer and posts nothing.
    web.page = qk::WebPageState{"https://bank.example/login", "Bank", false};
    autoLogin->TargetActivated(kBrowser);
    EXPECT_TRUE(sink.requests.empty());
    EXPECT_EQ(timer.starts, 1);
    EXPECT_EQ(timer.lastInterval, 500ms);
    autoLogin->AutoLoginCheck();
    EXPECT_EQ(timer.starts, 1) << "a running timer is not started again";

    web.page->complete = true;
    // Firing runs the check again, now with a complete page, and that check posts the request.
    timer.Fire();
    ASSERT_EQ(sink.requests.size(), 1u);
    EXPECT_EQ(sink.requests[0].target, kBrowser);
    EXPECT_EQ(sink.requests[0].kind, qk::kKindWeb);
    EXPECT_EQ(sink.requests[0].id, id);
    document.busy = 0;

    // The handler records the filled page; the same address (any case) is not filled again.
    autoLogin->HandledWindows().Record(kBrowser, "https://bank.example/login");
    web.page->address = "HTTPS://BANK.EXAMPLE/LOGIN";
    autoLogin->AutoLoginCheck();
    EXPECT_EQ(sink.requests.size(), 1u);

    // The added query makes this a different address, so the recorded page does not block it. The
    // stored title "BANK" still matches "Bank", which shows that case is ignored there too.
    web.page = qk::WebPageState{"https://bank.example/login?next=1", "Bank", true};
    AddWebLogin(qk::kEntryAutoLogin, "https://bank.example/login?next=1", "BANK");
    autoLogin->AutoLoginCheck();
    EXPECT_EQ(sink.requests.size(), 2u);

    web.page.reset();  // the browser cannot be read
    // Lowered so that the missing page, not a busy document, is the reason that nothing is posted.
    document.busy = 0;
    autoLogin->AutoLoginCheck();
    EXPECT_EQ(sink.requests.size(), 2u);
}

TEST_F(AutoLogin, WithoutBrowserSupportEveryWindowIsAnApplications) {
    qk::CNoWebPageSource none;
    Make(none);
    // The fields mirror the browser's record: file name "chromium", the window title, control 0
    // without a class, and window class "Chromium".
    AddAppLogin(qk::kEntryAutoLogin, qk::kMatchAll, "chromium", "Bank - Chromium", "0000//Chromium");
    autoLogin->TargetActivated(kBrowser);
    EXPECT_EQ(sink.requests.size(), 1u);
}

}  // namespace

}  // namespace qk
