// The browser's own password manager and autofill stay off: after a login is
// filled and submitted, nothing in the profile holds the user name or the
// password.

#include <QDirIterator>
#include <QFile>

#include "ChromiumProcess.h"
#include "WebTestEnv.h"

namespace qk::webtest {
namespace {

class WebProfileTest : public WebTest {};

// The files of the folder (recursively) whose bytes contain `needle`.
QStringList FilesHolding(const QString& folder, const QByteArray& needle) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle)) found << file.fileName();
    }
    return found;
}

TEST_F(WebProfileTest, AFilledAndSubmittedLoginLeavesNoValueInTheProfile) {
    const std::string profile =
        Conn().LaunchOptions().profileDir.empty() ? ie::DefaultBrowserProfileDir() : Conn().LaunchOptions().profileDir;
    ie::WndHandle w = Open("/login");
    ASSERT_NE(w, 0u);
    CIePageInfo page;
    ASSERT_TRUE(IEGetPageInfo(Automation(), w, &page, false));
    IEGetItemById(&page, "Itxt_user")->SetText("profile-probe-user");
    IEGetItemById(&page, "Ipwd_pass")->SetText("profile-probe-pass");
    page.SetSubmit("Isub_Sign in");
    uint32_t options = 0;
    ASSERT_TRUE(IeSetPageContent(Automation(), w, page, options, nullptr));
    ASSERT_FALSE(WaitForPosts(5000).empty());
    // A second page load after the post, as a user goes on, gives the browser
    // its usual moment to offer saving.
    Open("/login2");
    Conn().Pump(1500);
    // The browser writes its stores when it closes.
    Conn().Shutdown();
    m_opened.clear();
    const QString folder = QString::fromStdString(profile);
    EXPECT_EQ(FilesHolding(folder, "profile-probe-user").join(", ").toStdString(), "");
    EXPECT_EQ(FilesHolding(folder, "profile-probe-pass").join(", ").toStdString(), "");
    QFile prefs(folder + QStringLiteral("/Default/Preferences"));
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    const QByteArray text = prefs.readAll();
    EXPECT_TRUE(text.contains("\"credentials_enable_service\":false")) << text.left(400).toStdString();
    ASSERT_TRUE(Conn().EnsureRunning());
}

}  // namespace
}  // namespace qk::webtest
