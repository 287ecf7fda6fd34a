// A web login end to end: the stored description of a live login page, the
// program's own Chromium opened on its address by the quick-slot hot key,
// the page checked, filled and submitted; the test's server sees the post.
// And the automatic login: a marked login's page in front of that browser is
// filled by itself, once per address and window.

#include <gtest/gtest.h>

#include <unistd.h>

#include "AccessibleTree.h"
#include "AppHarness.h"
#include "ChromiumProcess.h"
#include "TargetProgram.h"
#include "TestDatabase.h"
#include "WebTestEnv.h"
#include "pagedesc/IePageInfo.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

class WebLogin : public webtest::WebTest {};

// A login form that posts its fields in the background and stays on its
// address, so that the same page can come to the front again after the fill.
std::string StayingLoginPage(const std::string& title) {
    return "<html><head><title>" + title +
           "</title></head><body>"
           "<form action=\"/submit\" method=\"post\" onsubmit=\"event.preventDefault();"
           " fetch('/submit', {method: 'POST', body: new URLSearchParams(new FormData(this))});\">"
           "<input name=\"user\"><input type=\"password\" name=\"pass\">"
           "<input type=\"submit\" name=\"go\" value=\"Sign in\"></form></body></html>";
}

// The same form, inserted by script some time after the page has loaded (as
// single-page applications build theirs), without any navigation.
std::string LateFormPage(const std::string& title, int delayMs) {
    return "<html><head><title>" + title +
           "</title></head><body><script>"
           "setTimeout(function () {"
           " var f = document.createElement('form');"
           " f.action = '/submit'; f.method = 'post';"
           " f.onsubmit = function (event) { event.preventDefault();"
           "  fetch('/submit', {method: 'POST', body: new URLSearchParams(new FormData(f))}); };"
           " f.innerHTML = '<input name=\"user\"><input type=\"password\" name=\"pass\">'"
           "  + '<input type=\"submit\" name=\"go\" value=\"Sign in\">';"
           " document.body.appendChild(f);"
           "}, " +
           std::to_string(delayMs) + ");</script></body></html>";
}

// The description of a live page of the test server with the values to fill and the button to press.
std::unique_ptr<CIePageInfo> StoredPage(ie::WndHandle w, const char* user, const char* pass) {
    auto page = std::make_unique<CIePageInfo>();
    if (!w || !IEGetPageInfo(webtest::WebTest::Automation(), w, page.get(), false)) return nullptr;
    if (!IEGetItemById(page.get(), "Itxt_user") || !IEGetItemById(page.get(), "Ipwd_pass")) return nullptr;
    IEGetItemById(page.get(), "Itxt_user")->SetText(user);
    IEGetItemById(page.get(), "Ipwd_pass")->SetText(pass);
    page->SetSubmit("Isub_Sign in");
    return page;
}

// Hands addresses to the browser that runs on `profile`, as any program does
// that opens a link: a second start forwards them to the running instance.
bool HandOverAddress(const QString& profile, QStringList args) {
    args.prepend(QStringLiteral("--user-data-dir=") + profile);
    if (geteuid() == 0) args << QStringLiteral("--no-sandbox");
    QProcess handOver;
    handOver.start(QString::fromStdString(ie::FindChromiumBinary({})), args);
    return handOver.waitForFinished(20000) && handOver.exitCode() == 0;
}

// Brings the window to the front; the program has handled its focus report on return.
void Activate(const CTestFolders& folders, const QString& window) {
    EXPECT_TRUE(ActivateReported(folders, window)) << "no focus report for " << window.toStdString();
}

// With the target program's window in front, the first quick slot's hot key.
void PressQuickSlotOneFrom(const CTestFolders& folders, const CTargetProgram& target) {
    Activate(folders, target.Window());
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+shift+F1")});
}

// Another window in front, then `window` again: a fresh focus report.
void BringBack(const CTestFolders& folders, const QString& window, const QString& other) {
    Activate(folders, other);
    Activate(folders, window);
}

// Saves the database into the test's folder and makes the program open it at start.
bool SaveAndOpenAtStart(CTestDatabase& db, const CTestFolders& folders, const QString& name) {
    const QString database = folders.Root() + QLatin1Char('/') + name;
    if (!db.Save(database)) return false;
    OpenAtStart(folders, database);
    return true;
}

// The managed windows whose title starts with `title`.
QStringList WindowsTitled(const QString& title) {
    QStringList found;
    for (const QString& w : ManagedWindows())
        if (WindowTitle(w).startsWith(title)) found << w;
    return found;
}

TEST_F(WebLogin, QuickSlotOpensTheBrowserFillsAndSubmitsThePage) {
    // The description as the capture would store it: read from the page, values set.
    const ie::WndHandle w = Open("/login");
    ASSERT_NE(w, 0u);
    auto page = std::make_unique<CIePageInfo>();
    ASSERT_TRUE(IEGetPageInfo(Automation(), w, page.get(), false));
    IEGetItemById(page.get(), "Itxt_user")->SetText("alice");
    IEGetItemById(page.get(), "Ipwd_pass")->SetText("s3cret");
    page->SetSubmit("Isub_Sign in");

    CTestFolders folders;
    CTestDatabase db;
    db.AddWebLogin("Test site", std::move(page), 1, 0, 0);
    ASSERT_TRUE(SaveAndOpenAtStart(db, folders, QStringLiteral("Web.pwd")));
    s_server->ClearPosts();

    // The program's browser gets a profile of its own: the test's browser holds the default one.
    CQuillockRun app(folders, {}, CQuillockRun::BinFolder(), {QStringLiteral("XDG_DATA_HOME=") + folders.Root()});
    ASSERT_TRUE(WaitUntil([&] { return folders.SharedAreaReady(); }));
    ASSERT_TRUE(WaitUntil(
        [&] { return WindowTitle(QString::number(folders.SharedAreaWindow())).contains(QStringLiteral("Web.pwd")); }));
    // Any other program's window in front gives the login its last target; the
    // login then opens a browser window of its own on the stored address.
    CTargetProgram target(folders.Root() + QStringLiteral("/target.txt"));
    ASSERT_FALSE(target.WaitReady().isEmpty());
    PressQuickSlotOneFrom(folders, target);

    std::vector<PostedForm> posts;
    ASSERT_TRUE(WaitUntil([&] { return !(posts = s_server->Posts()).empty(); }, 40s))
        << app.ErrorOutput().toStdString();
    EXPECT_EQ(posts[0].path, "/submit");
    EXPECT_EQ(posts[0].fields["user"], "alice");
    EXPECT_EQ(posts[0].fields["pass"], "s3cret");
}

TEST_F(WebLogin, AMarkedLoginIsFilledWhenTheBrowserShowsItsPageOncePerAddress) {
    s_server->AddPage("/opener", StayingLoginPage("Opener"));
    s_server->AddPage("/auto", StayingLoginPage("Automatic"));
    s_server->AddPage("/auto2", StayingLoginPage("Second automatic"));
    auto opener = StoredPage(Open("/opener"), "opener", "o-pass");
    auto automatic = StoredPage(Open("/auto"), "alice", "s3cret");
    auto second = StoredPage(Open("/auto2"), "bob", "b-pass");
    ASSERT_TRUE(opener && automatic && second);

    CTestFolders folders;
    CTestDatabase db;
    // Quick slot 1 opens the program's browser; the marked login waits for its page.
    db.AddWebLogin("Opener", std::move(opener), 1, 0, 0);
    db.AddWebLogin("Automatic", std::move(automatic), 1, 0x0001);
    db.AddWebLogin("Second automatic", std::move(second), 1, 0x0001);
    ASSERT_TRUE(SaveAndOpenAtStart(db, folders, QStringLiteral("Auto.pwd")));
    s_server->ClearPosts();

    CQuillockRun app(folders, {}, CQuillockRun::BinFolder(), {QStringLiteral("XDG_DATA_HOME=") + folders.Root()});
    ASSERT_TRUE(WaitUntil([&] { return folders.SharedAreaReady(); }));
    CTargetProgram target(folders.Root() + QStringLiteral("/target.txt"));
    ASSERT_FALSE(target.WaitReady().isEmpty());
    PressQuickSlotOneFrom(folders, target);
    std::vector<PostedForm> posts;
    ASSERT_TRUE(WaitUntil([&] { return !(posts = s_server->Posts()).empty(); }, 40s))
        << app.ErrorOutput().toStdString();
    ASSERT_EQ(posts[0].fields["user"], "opener");
    s_server->ClearPosts();

    // Another program hands the address to the running browser (its profile's own
    // instance), which shows it in a new window in front.
    const QString profile = folders.Root() + QStringLiteral("/Quillock/Browser");
    const QStringList args{QStringLiteral("--new-window"), QString::fromStdString(Url("/auto"))};
    ASSERT_TRUE(HandOverAddress(profile, args));
    QStringList shown;
    ASSERT_TRUE(WaitUntil([&] { return !(shown = WindowsTitled(QStringLiteral("Automatic"))).isEmpty(); }, 20s));
    Activate(folders, shown[0]);

    ASSERT_TRUE(WaitUntil([&] { return !(posts = s_server->Posts()).empty(); }, 20s))
        << app.ErrorOutput().toStdString();
    EXPECT_EQ(posts[0].path, "/submit");
    EXPECT_EQ(posts[0].fields["user"], "alice");
    EXPECT_EQ(posts[0].fields["pass"], "s3cret");

    // The same address in the same window, in front again: not filled a second time.
    BringBack(folders, shown[0], target.Window());
    WaitUntil([] { return false; }, 3s);
    EXPECT_EQ(s_server->Posts().size(), 1u);

    // Another address in that window (a new tab in front of it) is filled when the window comes up.
    s_server->ClearPosts();
    ASSERT_TRUE(HandOverAddress(profile, {QString::fromStdString(Url("/auto2"))}));
    ASSERT_TRUE(WaitUntil([&] { return WindowTitle(shown[0]).startsWith(QStringLiteral("Second")); }, 20s));
    BringBack(folders, shown[0], target.Window());
    ASSERT_TRUE(WaitUntil([&] { return !(posts = s_server->Posts()).empty(); }, 20s))
        << app.ErrorOutput().toStdString();
    EXPECT_EQ(posts[0].fields["user"], "bob");
    WaitUntil([] { return false; }, 1s);
    EXPECT_EQ(s_server->Posts().size(), 1u);
}

TEST_F(WebLogin, AnAutomaticLoginWaitsForAFormThePageInsertsAfterLoading) {
    s_server->AddPage("/opener", StayingLoginPage("Opener"));
    s_server->AddPage("/late", LateFormPage("Late form", 2500));
    auto opener = StoredPage(Open("/opener"), "opener", "o-pass");
    const ie::WndHandle lateWindow = Open("/late");
    std::unique_ptr<CIePageInfo> late;
    ASSERT_TRUE(WaitUntil([&] { return (late = StoredPage(lateWindow, "carol", "c-pass")) != nullptr; }));
    ASSERT_TRUE(opener);

    CTestFolders folders;
    CTestDatabase db;
    db.AddWebLogin("Opener", std::move(opener), 1, 0, 0);
    db.AddWebLogin("Late form", std::move(late), 1, 0x0001);
    ASSERT_TRUE(SaveAndOpenAtStart(db, folders, QStringLiteral("Late.pwd")));
    s_server->ClearPosts();

    auto app = std::make_unique<CQuillockRun>(folders, QStringList{}, CQuillockRun::BinFolder(),
                                              QStringList{QStringLiteral("XDG_DATA_HOME=") + folders.Root()});
    ASSERT_TRUE(WaitUntil([&] { return folders.SharedAreaReady(); }));
    CTargetProgram target(folders.Root() + QStringLiteral("/target.txt"));
    ASSERT_FALSE(target.WaitReady().isEmpty());
    PressQuickSlotOneFrom(folders, target);
    std::vector<PostedForm> posts;
    ASSERT_TRUE(WaitUntil([&] { return !(posts = s_server->Posts()).empty(); }, 40s))
        << app->ErrorOutput().toStdString();
    s_server->ClearPosts();

    // The page comes to the front before its form exists.
    const QString profile = folders.Root() + QStringLiteral("/Quillock/Browser");
    ASSERT_TRUE(HandOverAddress(profile, {QStringLiteral("--new-window"), QString::fromStdString(Url("/late"))}));
    QStringList shown;
    ASSERT_TRUE(WaitUntil([&] { return !(shown = WindowsTitled(QStringLiteral("Late form"))).isEmpty(); }, 20s));
    Activate(folders, shown[0]);

    ASSERT_TRUE(WaitUntil([&] { return !(posts = s_server->Posts()).empty(); }, 20s))
        << app->ErrorOutput().toStdString();
    EXPECT_EQ(posts[0].fields["user"], "carol");
    EXPECT_EQ(posts[0].fields["pass"], "c-pass");
    // No message about a page that does not match, and the browser kept the focus.
    CAccessibleTree tree;
    ASSERT_TRUE(WaitUntil([&] { return !(tree = CAccessibleTree::Read(app->Pid())).Empty(); }));
    EXPECT_FALSE(
        tree.Find(QStringLiteral("label"), QStringLiteral("The page in the browser is not the page of this login.")))
        << tree.Dump();
    EXPECT_EQ(RunTool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed(), shown[0]);

    // The asking instance reports that the running one was told to end; the running one ends cleanly.
    CQuillockRun quit(folders, {QStringLiteral("/u")});
    quit.WaitExit(30s);
    EXPECT_EQ(app->WaitExit(30s), 0) << app->ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
