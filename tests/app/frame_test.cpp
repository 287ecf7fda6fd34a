// The main frame from outside: the inactivity close on a fast clock, the
// activity notifications that hold it off, and pictures of the main window
// and the tray menu.

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "AppHarness.h"
#include "TestDatabase.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

// The program's clock runs this many times faster, so that one minute of
// inactivity passes in 2.4 s (the 3-second timer still runs in real time).
const QString kFastClock = QStringLiteral("QK_CLOCK_SPEED=25");

class Frame : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_database = m_folders.Root() + QStringLiteral("/Inactive.pwd");
        CTestDatabase db;
        db.AddNote("Door code", "4711", 0x0010);
        ASSERT_TRUE(db.Save(m_database));
        OpenAtStart(m_folders, m_database);
    }
    std::unique_ptr<CQuillockRun> Start(const QStringList& env = {})
    {
        auto run = std::make_unique<CQuillockRun>(m_folders, QStringList{}, CQuillockRun::BinFolder(), env);
        EXPECT_TRUE(WaitUntil([&] { return m_folders.SharedAreaReady(); })) << run->ErrorOutput().toStdString();
        return run;
    }
    // The main window's caption names the open database file.
    bool DatabaseOpen() const
    {
        return WindowTitle(QString::number(m_folders.SharedAreaWindow())).contains(QStringLiteral("Inactive.pwd"));
    }
    CTestFolders m_folders;
    QString m_database;
};

TEST_F(Frame, InactivityClosesTheOpenDatabase)
{
    SetSetting(m_folders, "WaitInactiveToClose", 1u);
    auto run = Start({kFastClock});
    ASSERT_TRUE(WaitUntil([&] { return DatabaseOpen(); }, 2s));
    EXPECT_TRUE(WaitUntil([&] { return !DatabaseOpen(); }, 8s));
}

TEST_F(Frame, ActivityKeepsTheDatabaseOpen)
{
    SetSetting(m_folders, "WaitInactiveToClose", 1u);
    auto run = Start({kFastClock});
    ASSERT_TRUE(WaitUntil([&] { return DatabaseOpen(); }, 2s));
    // Keys typed anywhere on the desktop reach the frame as activity messages.
    for (int i = 0; i < 16; ++i) {
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("shift")});
        WaitUntil([] { return false; }, 500ms);
        ASSERT_TRUE(DatabaseOpen()) << "closed after " << i * 0.5 << " s";
    }
}

TEST_F(Frame, NoInactivityCloseWhenSwitchedOff)
{
    SetSetting(m_folders, "WaitInactiveToClose", 0u);
    auto run = Start({kFastClock});
    ASSERT_TRUE(WaitUntil([&] { return DatabaseOpen(); }, 2s));
    WaitUntil([] { return false; }, 7s);
    EXPECT_TRUE(DatabaseOpen());
}

// Pictures go to the build folder's test-screenshots/, from where the README's copies in docs/ are taken.
QString PicturePath(const CTestFolders& folders, const QString& name)
{
    const QString folder = qEnvironmentVariable("QK_BIN_DIR") + QStringLiteral("/../test-screenshots");
    if (QDir().mkpath(folder))
        return QDir(folder).absoluteFilePath(name);
    return folders.Root() + QLatin1Char('/') + name;
}

TEST_F(Frame, PicturesOfTheMainWindowAndTheTrayMenu)
{
    CTestDatabase db;
    for (const auto& [name, slot] : {std::pair{"Mail", 0}, {"Online banking account", 1}, {"Shell server", -1}}) {
        AppLogin login;
        login.name = name;
        login.userName = "ann";
        login.password = "pw";
        login.flags = 0x0010;
        login.quickSlot = slot;
        db.AddAppLogin(login);
    }
    db.AddNote("Door code", "4711", 0x0010);
    db.AddNote("Wifi", "correct horse", 0);
    ASSERT_TRUE(db.Save(m_database));
    auto run = Start();
    CQuillockRun second(m_folders);
    ASSERT_EQ(second.WaitExit(), 0);
    QStringList windows;
    ASSERT_TRUE(WaitUntil([&] { return !(windows = VisibleWindows(run->Pid(), QStringLiteral("Quillock"))).isEmpty(); }));
    // The applications tab, with its rows.
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), windows.first(),
                                        QStringLiteral("100"), QStringLiteral("102"), QStringLiteral("click"),
                                        QStringLiteral("1")});
    WaitUntil([] { return false; }, 700ms);
    const QString mainPicture = PicturePath(m_folders, QStringLiteral("main-window.png"));
    EXPECT_TRUE(SaveScreenshot(windows.first(), mainPicture));

    // The tray icon: an embedded window of ours inside the tray host; a right click opens the login menu.
    QString icon;
    ASSERT_TRUE(WaitUntil([&] { return !(icon = TrayIconWindow(run->Pid())).isEmpty(); }));
    ClickWindowCentre(icon, 3);
    QString menu;
    ASSERT_TRUE(WaitUntil([&] { return !(menu = PopupMenuWindow(run->Pid())).isEmpty(); }));
    WaitUntil([] { return false; }, 500ms);
    const QString menuPicture = PicturePath(m_folders, QStringLiteral("tray-menu.png"));
    const WindowGeometry g = Geometry(menu);
    const int left = std::max(0, g.x - 40);
    EXPECT_TRUE(SaveScreenArea(left, 0, std::min(1280 - left, g.width + 80), g.y + g.height + 20, menuPicture));
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_GT(QFileInfo(mainPicture).size(), 1000);
}

}  // namespace
}  // namespace qk::test
