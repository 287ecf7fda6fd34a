// A web login end to end: the stored description of a live login page, the
// program's own Chromium opened on its address by the quick-slot hot key,
// the page checked, filled and submitted; the test's server sees the post.

#include <gtest/gtest.h>

#include "AppHarness.h"
#include "TargetProgram.h"
#include "TestDatabase.h"
#include "WebTestEnv.h"
#include "pagedesc/IePageInfo.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

class WebLogin : public webtest::WebTest {};

TEST_F(WebLogin, QuickSlotOpensTheBrowserFillsAndSubmitsThePage)
{
    // The description as the capture would store it: read from the page, values set.
    const ie::WndHandle w = Open("/login");
    ASSERT_NE(w, 0u);
    auto page = std::make_unique<CIePageInfo>();
    ASSERT_TRUE(IEGetPageInfo(w, page.get(), false));
    IEGetItemById(page.get(), "Itxt_user")->SetText("alice");
    IEGetItemById(page.get(), "Ipwd_pass")->SetText("s3cret");
    page->SetSubmit("Isub_Sign in");

    CTestFolders folders;
    CTestDatabase db;
    db.AddWebLogin("Test site", std::move(page), 1, 0, 0);
    const QString database = folders.Root() + QStringLiteral("/Web.pwd");
    ASSERT_TRUE(db.Save(database));
    OpenAtStart(folders, database);
    s_server->ClearPosts();

    // The program's browser gets a profile of its own: the test's browser holds the default one.
    CQuillockRun app(folders, {}, CQuillockRun::BinFolder(), {QStringLiteral("XDG_DATA_HOME=") + folders.Root()});
    ASSERT_TRUE(WaitUntil([&] { return folders.SharedAreaReady(); }));
    ASSERT_TRUE(WaitUntil([&] {
        return WindowTitle(QString::number(folders.SharedAreaWindow())).contains(QStringLiteral("Web.pwd"));
    }));
    // Any other program's window in front gives the login its last target; the
    // login then opens a browser window of its own on the stored address.
    CTargetProgram target(folders.Root() + QStringLiteral("/target.txt"));
    ASSERT_FALSE(target.WaitReady().isEmpty());
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), target.Window()});
    WaitUntil([] { return false; }, 400ms);
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+shift+F1")});

    std::vector<PostedForm> posts;
    ASSERT_TRUE(WaitUntil([&] { return !(posts = s_server->Posts()).empty(); }, 40s)) << app.ErrorOutput().toStdString();
    EXPECT_EQ(posts[0].path, "/submit");
    EXPECT_EQ(posts[0].fields["user"], "alice");
    EXPECT_EQ(posts[0].fields["pass"], "s3cret");
}

}  // namespace
}  // namespace qk::test
