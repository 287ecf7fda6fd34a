// A web login submitted by Enter into a page whose script keeps its own state
// (fed by input events only, a <button> as its only submit; the form itself
// never submits), in a
// browser window the program opens itself on the quick-slot hot key pressed
// in another program's window: the page gets the focus and the keys through
// the DevTools protocol, and the page's server sees the post.

#include <gtest/gtest.h>

#include "AppHarness.h"
#include "TargetProgram.h"
#include "TestDatabase.h"
#include "WebTestEnv.h"
#include "pagedesc/IeElemTypes.h"
#include "pagedesc/IePageInfo.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

class WebSubmit : public webtest::WebTest {};

constexpr char kScriptLoginPage[] =
    "<html><head><title>Script login</title></head><body><form id=\"app\" onsubmit=\"return false\">"
    "<input name=\"user\"><input type=\"password\" name=\"pass\">"
    "<button type=\"button\" id=\"go\">Sign in</button></form><script>"
    "const state = {user: '', pass: ''};"
    "for (const name of ['user', 'pass'])"
    "  document.querySelector('[name=' + name + ']').addEventListener('input', e => { state[name] = e.target.value; });"
    "document.getElementById('go').addEventListener('click', () =>"
    "  fetch('/submit', {method: 'POST', body: new URLSearchParams(state)}));"
    "</script></body></html>";

TEST_F(WebSubmit, EnterSubmitReachesAScriptPageTheProgramOpenedItself) {
    s_server->AddPage("/script-login", kScriptLoginPage);
    const ie::WndHandle w = Open("/script-login");
    ASSERT_NE(w, 0u);
    auto page = std::make_unique<CIePageInfo>();
    ASSERT_TRUE(IEGetPageInfo(Automation(), w, page.get(), false));
    auto* user = IEGetItemById(page.get(), "Itxt_user");
    auto* pass = IEGetItemById(page.get(), "Ipwd_pass");
    ASSERT_TRUE(user && pass) << page->ElementCount();
    user->SetText("alice");
    pass->SetText("s3cret");
    page->SetSubmit(ie::kSubmitEnter);

    CTestFolders folders;
    CTestDatabase db;
    db.AddWebLogin("Script site", std::move(page), 1, 0, 0);
    const QString database = folders.Root() + QStringLiteral("/Web.pwd");
    ASSERT_TRUE(db.Save(database));
    OpenAtStart(folders, database);
    s_server->ClearPosts();

    // The program's browser gets a profile of its own: the test's browser holds the default one.
    CQuillockRun app(folders, {}, CQuillockRun::BinFolder(), {QStringLiteral("XDG_DATA_HOME=") + folders.Root()});
    ASSERT_TRUE(WaitUntil([&] { return folders.SharedAreaReady(); }));
    ASSERT_TRUE(WaitUntil(
        [&] { return WindowTitle(QString::number(folders.SharedAreaWindow())).contains(QStringLiteral("Web.pwd")); }));
    CTargetProgram target(folders.Root() + QStringLiteral("/target.txt"));
    ASSERT_FALSE(target.WaitReady().isEmpty());
    ASSERT_TRUE(ActivateReported(folders, target.Window()));
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+shift+F1")});

    std::vector<PostedForm> posts;
    ASSERT_TRUE(WaitUntil([&] { return !(posts = s_server->Posts()).empty(); }, 40s))
        << app.ErrorOutput().toStdString();
    EXPECT_EQ(posts[0].path, "/submit");
    EXPECT_EQ(posts[0].fields["user"], "alice");
    EXPECT_EQ(posts[0].fields["pass"], "s3cret");
    EXPECT_TRUE(target.FieldText(QStringLiteral("user")).isEmpty()) << "nothing was typed into the other window";
    EXPECT_TRUE(target.Lines().filter(QStringLiteral("return ")).isEmpty());

    CQuillockRun uninstall(folders, {QStringLiteral("/u")});
    uninstall.WaitExit(30s);
    EXPECT_EQ(app.WaitExit(30s), 0) << app.ErrorOutput().toStdString();
}

// A page that thanks the user with an alert() when its form is submitted: the
// page's scripts wait for the user from the click on, and so would a call into
// the page; the program must not wait with them.
TEST_F(WebSubmit, APageThatOpensADialogOnSubmitLeavesTheProgramFree) {
    s_server->AddPage("/thanks",
                      "<html><head><title>Thanks</title></head><body>"
                      "<form action=\"/submit\" method=\"post\" onsubmit=\"fetch('/shown', {method: 'POST',"
                      " body: new URLSearchParams({shown: '1'})}); alert('Thank you')\">"
                      "<input name=\"user\"><input type=\"password\" name=\"pass\">"
                      "<input type=\"submit\" name=\"go\" value=\"Sign in\"></form></body></html>");
    const ie::WndHandle w = Open("/thanks");
    ASSERT_NE(w, 0u);
    auto page = std::make_unique<CIePageInfo>();
    ASSERT_TRUE(IEGetPageInfo(webtest::WebTest::Automation(), w, page.get(), false));
    IEGetItemById(page.get(), "Itxt_user")->SetText("alice");
    IEGetItemById(page.get(), "Ipwd_pass")->SetText("s3cret");
    page->SetSubmit("Isub_Sign in");

    CTestFolders folders;
    CTestDatabase db;
    db.AddWebLogin("Thanks site", std::move(page), 1, 0, 0);
    const QString database = folders.Root() + QStringLiteral("/Web.pwd");
    ASSERT_TRUE(db.Save(database));
    OpenAtStart(folders, database);
    s_server->ClearPosts();

    CQuillockRun app(folders, {}, CQuillockRun::BinFolder(), {QStringLiteral("XDG_DATA_HOME=") + folders.Root()});
    ASSERT_TRUE(WaitUntil([&] { return folders.SharedAreaReady(); }));
    CTargetProgram target(folders.Root() + QStringLiteral("/target.txt"));
    ASSERT_FALSE(target.WaitReady().isEmpty());
    ASSERT_TRUE(ActivateReported(folders, target.Window()));
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+shift+F1")});
    // The page says it shows the dialog just before it does.
    std::vector<PostedForm> posts;
    ASSERT_TRUE(WaitUntil([&] { return !(posts = s_server->Posts()).empty(); }, 40s))
        << app.ErrorOutput().toStdString();
    ASSERT_EQ(posts[0].path, "/shown");

    // The program answers the next focus report well before a call into the
    // blocked page would have given up (15 s).
    QString browser;
    ASSERT_TRUE(WaitUntil([&] {
        for (const QString& window : ManagedWindows())
            if (WindowTitle(window).startsWith(QStringLiteral("Thanks"))) browser = window;
        return !browser.isEmpty();
    }));
    EXPECT_TRUE(ActivateReported(folders, target.Window(), 8s)) << "the program waited with the page";

    // The user answers the dialog; the form goes on to post the filled values.
    s_server->ClearPosts();
    ASSERT_TRUE(ActivateReported(folders, browser));
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(WaitUntil([&] { return !(posts = s_server->Posts()).empty(); }, 20s));
    EXPECT_EQ(posts[0].path, "/submit");
    EXPECT_EQ(posts[0].fields["user"], "alice");
    EXPECT_EQ(posts[0].fields["pass"], "s3cret");

    CQuillockRun uninstall(folders, {QStringLiteral("/u")});
    uninstall.WaitExit(30s);
    EXPECT_EQ(app.WaitExit(30s), 0) << app.ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
