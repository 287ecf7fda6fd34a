// Closing the database when the screen locks: the freedesktop screen saver's
// ActiveChanged(true), sent as a real signal on the session bus, closes the
// open database of the real program; with the setting off it stays open.

#include <gtest/gtest.h>

#include "AppHarness.h"
#include "TestDatabase.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

class ScreenLock : public ::testing::Test {
protected:
    void Start() {
        CTestDatabase db;
        db.AddNote("Door", "4711");
        m_database = m_folders.Root() + QStringLiteral("/Locked.pwd");
        ASSERT_TRUE(db.Save(m_database));
        OpenAtStart(m_folders, m_database);
        m_app = std::make_unique<CQuillockRun>(m_folders);
        ASSERT_TRUE(WaitUntil([&] { return DatabaseOpen(); })) << m_app->ErrorOutput().toStdString();
    }
    bool DatabaseOpen() const {
        return WindowTitle(QString::number(m_folders.SharedAreaWindow())).contains(QStringLiteral("Locked.pwd"));
    }
    void SendActiveChanged(bool active) {
        int code = -1;
        RunTool(QStringLiteral("dbus-send"),
                {QStringLiteral("--session"), QStringLiteral("--type=signal"),
                 QStringLiteral("/org/freedesktop/ScreenSaver"),
                 QStringLiteral("org.freedesktop.ScreenSaver.ActiveChanged"),
                 active ? QStringLiteral("boolean:true") : QStringLiteral("boolean:false")},
                &code);
        ASSERT_EQ(code, 0);
    }
    int Quit() {
        CQuillockRun quit(m_folders, {QStringLiteral("/u")});
        EXPECT_EQ(quit.WaitExit(), 4);
        return m_app->WaitExit();
    }

    CTestFolders m_folders;
    QString m_database;
    std::unique_ptr<CQuillockRun> m_app;
};

TEST_F(ScreenLock, ScreenSaverActiveClosesTheDatabase) {
    Start();
    SendActiveChanged(false);  // the screen saver going off locks nothing
    SendActiveChanged(true);
    EXPECT_TRUE(WaitUntil([&] { return !DatabaseOpen(); }))
        << WindowTitle(QString::number(m_folders.SharedAreaWindow())).toStdString();
    EXPECT_EQ(Quit(), 0) << m_app->ErrorOutput().toStdString();
}

TEST_F(ScreenLock, NothingClosesWhenTheSettingIsOff) {
    SetSetting(m_folders, "CloseOnScreenLock", 0u);
    Start();
    SendActiveChanged(true);
    // A second signal after the first: once it is handled, the first was too.
    SendActiveChanged(true);
    CQuillockRun second(m_folders);  // a round trip through the program's event loop
    EXPECT_EQ(second.WaitExit(), 0);
    EXPECT_TRUE(DatabaseOpen());
    EXPECT_EQ(Quit(), 0) << m_app->ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
