// Opening pages in new windows of our browser (IEOpenExplorer): the attempts,
// the mismatch counter and an address the browser rewrites.

#include <signal.h>
#include <stdlib.h>

#include <filesystem>

#include "ChromiumProcess.h"
#include "WebTestEnv.h"

namespace qk::webtest {
namespace {

class WebOpenTest : public WebTest {};

TEST_F(WebOpenTest, ZeroAttemptsAnswerAtOnceAndLeaveTheWindowOpen) {
    const QString url = QString::fromStdString(Url("/login"));
    EXPECT_EQ(IEOpenExplorer(Automation(), Url("/login"), 0, 0), 0u);
    // The window was opened and goes on loading the page.
    QString shown;
    for (int i = 0; i < 100 && shown.isEmpty(); ++i) {
        for (const auto& p : Conn().PageTargets())
            if (p.url == url) shown = p.targetId;
        Conn().Pump(20);
    }
    ASSERT_FALSE(shown.isEmpty());
    Conn().Call("Target.closeTarget", QJsonObject{{"targetId", shown}});
}

TEST_F(WebOpenTest, NewWindowsAreWindowsOfTheOneBrowser) {
    const pid_t pid = Conn().BrowserPid();
    ie::WndHandle a = Open("/login");
    ie::WndHandle b = Open("/kinds");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(Conn().BrowserPid(), pid);
    CIePageInfo page;
    ASSERT_TRUE(IEGetPageInfo(Automation(), b, &page, true));
    EXPECT_EQ(page.Title(), "Kinds");
}

TEST_F(WebOpenTest, RewrittenAddressIsAcceptedAtTheEleventhMismatch) {
    // The browser adds the trailing slash, so the address never equals the
    // requested one: the window is answered after eleven complete readings.
    const std::string bare = "http://127.0.0.1:" + std::to_string(s_server->Port());
    ie::WndHandle w = IEOpenExplorer(Automation(), bare, 0, 30);
    ASSERT_NE(w, 0u);
    m_opened.push_back(w);
    CIePageInfo page;
    ASSERT_TRUE(IEGetPageInfo(Automation(), w, &page, true));
    EXPECT_EQ(page.Address(), bare + "/");
    // With too few attempts for eleven mismatches the call gives up.
    EXPECT_EQ(IEOpenExplorer(Automation(), bare, 0, 4), 0u);
}

TEST_F(WebOpenTest, APageWhosePictureNeverArrivesIsTakenOnceItsDocumentIsRead) {
    // The form is all there, but the picture keeps the page loading past the attempts.
    s_server->AddPage("/stalled",
                      "<html><head><title>Stalled</title></head><body><form><input name=\"user\">"
                      "<input type=\"password\" name=\"pass\"></form><img src=\"/stalled.png\">"
                      "</body></html>");
    s_server->SetDelay("/stalled.png", 60000);
    ie::WndHandle w = IEOpenExplorer(Automation(), Url("/stalled"), 0, 15);
    ASSERT_NE(w, 0u);
    m_opened.push_back(w);
    EXPECT_EQ(Eval(w, "document.readyState").toString(), "interactive");
    EXPECT_EQ(Eval(w, "document.forms[0].elements.length").toInt(), 2);
}

TEST_F(WebOpenTest, UnreachableAddressGivesUpAfterTheAttempts) {
    // Nothing listens on port 9 of the loopback: the browser shows its error page.
    EXPECT_EQ(IEOpenExplorer(Automation(), "http://127.0.0.1:9/", 0, 3), 0u);
}

}  // namespace
}  // namespace qk::webtest

namespace qk::webtest {
namespace {

TEST_F(WebOpenTest, DeadBrowserGivesCleanFailuresAndIsStartedAgain) {
    ie::WndHandle w = Open("/login");
    ASSERT_NE(w, 0u);
    const pid_t pid = Conn().BrowserPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    CIePageInfo page;
    EXPECT_FALSE(IEGetPageInfo(Automation(), w, &page, true));
    uint32_t options = 0;
    EXPECT_FALSE(IeSetPageContent(Automation(), w, page, options, nullptr));
    // The next window starts a new browser on the same profile.
    m_opened.clear();
    ie::WndHandle again = Open("/login");
    ASSERT_NE(again, 0u);
    EXPECT_NE(Conn().BrowserPid(), pid);
    EXPECT_TRUE(IEGetPageInfo(Automation(), again, &page, true));
}

// Whoever owns the profile folder owns the browser and every page in it: a
// folder that is a link (or another user's) is refused before anything starts.
TEST(BrowserProfile, LinkedFolderIsRefusedAndRelativeBaseIgnored) {
    namespace fs = std::filesystem;
    std::string base = (fs::temp_directory_path() / "qk-profile-XXXXXX").string();
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    fs::create_directory(fs::path(base) / "elsewhere");
    fs::create_directory_symlink(fs::path(base) / "elsewhere", fs::path(base) / "linked");

    ie::BrowserLaunchOptions options = ie::BrowserOptionsFromEnvironment();
    options.profileDir = base + "/linked";
    ie::ChromiumProcess process;
    std::string error;
    EXPECT_FALSE(process.Start(options, error));
    EXPECT_NE(error.find("profile"), std::string::npos) << error;
    EXPECT_EQ(process.Pid(), -1);
    EXPECT_TRUE(fs::is_empty(fs::path(base) / "elsewhere"));
    EXPECT_TRUE(ie::IsOwnRealFolder(base + "/elsewhere"));

    const char* saved = getenv("XDG_DATA_HOME");
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_DATA_HOME", "relative/data", 1);
    const std::string chosen = ie::DefaultBrowserProfileDir();
    EXPECT_EQ(chosen.rfind('/', 0), 0u) << chosen;
    EXPECT_EQ(chosen.find("relative/data"), std::string::npos) << chosen;
    if (saved)
        setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    fs::remove_all(base);
}

}  // namespace
}  // namespace qk::webtest
