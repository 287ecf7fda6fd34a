// The web support log switched from the settings sheet of the real program:
// the file is there as soon as the box is ticked (Cancel keeps the switch), a
// web login through the program's Chromium traces into it without the user
// name, the password or the address's token, and after the box is unticked
// the next login adds nothing.

#include <QFile>
#include <QFileInfo>

#include "WebEditFixture.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

const char kLoginPage[] =
    "<html><head><title>Shop login</title></head><body><form action=\"/submit\" method=\"post\">"
    "<input name=\"user\"><input type=\"password\" name=\"pass\">"
    "<input type=\"submit\" name=\"go\" value=\"Sign in\"></form></body></html>";
const QString kSheet = QStringLiteral("Settings");
const QString kLogBox = QStringLiteral("Write the web support log");

class SupportLog : public CWebEditTest {
protected:
    QString LogPath() const { return m_folders.Root() + QStringLiteral("/Quillock/IeSuppLog.txt"); }
    QByteArray LogText() const {
        QFile file(LogPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void OpenSheet() {
        Activate(MainWindow());
        ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("menu item"), QStringLiteral("Tools")));
        ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("menu item"), QStringLiteral("Settings...")));
        ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("check box"), kLogBox)) << AccessibleDump(Pid()).toStdString();
    }
    void CloseSheet(const QString& button) {
        ASSERT_TRUE(ClickIn(Pid(), kSheet, QStringLiteral("push button"), button));
        ASSERT_TRUE(WaitUntil([&] { return !FindAccessible(Pid(), QStringLiteral("check box"), kLogBox); }));
    }
    // The stored login from the Web tab (its row and Enter): the page is filled and posted.
    void FillLogin() {
        m_server.ClearPosts();
        Activate(MainWindow());
        ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("page tab"), QStringLiteral("Web")));
        ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("table cell"), QStringLiteral("Shop")));
        Keys(QStringLiteral("Return"));
        std::vector<PostedForm> posts;
        ASSERT_TRUE(WaitUntil([&] { return !(posts = m_server.Posts()).empty(); }, 40s))
            << m_app->ErrorOutput().toStdString() << LogText().data();
        EXPECT_EQ(posts[0].fields["pass"], "log-pass-5");
    }
};

TEST_F(SupportLog, TickedItLogsAtOnceWithoutSecretsUntickedItStops) {
    m_server.AddPage("/login", kLoginPage);
    m_database = m_folders.Root() + QStringLiteral("/Web.pwd");
    ASSERT_EQ(Cli({QStringLiteral("create"), m_database, QStringLiteral("--password-stdin")}, "\n"), 0);
    const QString address = QString::fromStdString(m_server.Url("/login")) + QStringLiteral("?token=tok-4471");
    ASSERT_EQ(Cli({QStringLiteral("add-web"), m_database, QStringLiteral("Shop"), QStringLiteral("--capture"), address,
                   QStringLiteral("--user"), QStringLiteral("erin-log"), QStringLiteral("--submit"),
                   QStringLiteral("Sign in"), QStringLiteral("--password-stdin")},
                  "\nlog-pass-5\n"),
              0);
    ASSERT_NO_FATAL_FAILURE(StartOnDatabase());
    EXPECT_FALSE(QFileInfo::exists(LogPath())) << "the log is off at start";

    // Ticked: the file is there at once; Cancel leaves the switch on.
    ASSERT_NO_FATAL_FAILURE(OpenSheet());
    EXPECT_EQ(AccessibleChecked(Pid(), QStringLiteral("check box"), kLogBox), false);
    ASSERT_TRUE(ClickIn(Pid(), kSheet, QStringLiteral("check box"), kLogBox));
    EXPECT_TRUE(WaitUntil([&] { return QFileInfo::exists(LogPath()); })) << "no log file after the tick";
    EXPECT_EQ(QFileInfo(LogPath()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    ASSERT_NO_FATAL_FAILURE(CloseSheet(QStringLiteral("Cancel")));

    ASSERT_NO_FATAL_FAILURE(FillLogin());
    // The fill traced its steps and the page's address, masked.
    ASSERT_TRUE(WaitUntil([&] { return LogText().contains("::IeSetPageContent - Return"); })) << LogText().data();
    const QByteArray traced = LogText();
    EXPECT_TRUE(traced.contains("/login?token=***")) << traced.data();
    for (const char* secret : {"log-pass-5", "erin-log", "tok-4471"})
        EXPECT_FALSE(traced.contains(secret)) << secret << " in the log:\n" << traced.data();

    // Unticked (the box shows the switch on): after OK the next login writes nothing more.
    ASSERT_NO_FATAL_FAILURE(OpenSheet());
    EXPECT_EQ(AccessibleChecked(Pid(), QStringLiteral("check box"), kLogBox), true);
    ASSERT_TRUE(ClickIn(Pid(), kSheet, QStringLiteral("check box"), kLogBox));
    ASSERT_TRUE(WaitUntil([&] { return LogText().endsWith("::IeSetSuppLog - Off\n"); })) << LogText().data();
    ASSERT_NO_FATAL_FAILURE(CloseSheet(QStringLiteral("OK")));
    const QByteArray stopped = LogText();
    ASSERT_NO_FATAL_FAILURE(FillLogin());
    EXPECT_EQ(LogText(), stopped);
    EXPECT_EQ(Quit(), 0) << m_app->ErrorOutput().toStdString();
    EXPECT_EQ(LogText(), stopped);
}

}  // namespace
}  // namespace qk::test
