// The main frame from outside: the inactivity close on a fast clock, the
// activity notifications that hold it off, and pictures of the main window
// and the tray menu.

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "AccessibleTree.h"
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
    void SetUp() override {
        m_database = m_folders.Root() + QStringLiteral("/Inactive.pwd");
        CTestDatabase db;
        db.AddNote("Door code", "4711", 0x0010);
        ASSERT_TRUE(db.Save(m_database));
        OpenAtStart(m_folders, m_database);
    }
    std::unique_ptr<CQuillockRun> Start(const QStringList& env = {}) {
        auto run = std::make_unique<CQuillockRun>(m_folders, QStringList{}, CQuillockRun::BinFolder(), env);
        EXPECT_TRUE(WaitUntil([&] { return m_folders.SharedAreaReady(); })) << run->ErrorOutput().toStdString();
        return run;
    }
    // The main window's caption names the open database file.
    bool DatabaseOpen() const {
        return WindowTitle(QString::number(m_folders.SharedAreaWindow())).contains(QStringLiteral("Inactive.pwd"));
    }
    CTestFolders m_folders;
    QString m_database;
};

TEST_F(Frame, InactivityClosesTheOpenDatabase) {
    SetSetting(m_folders, "WaitInactiveToClose", 1u);
    auto run = Start({kFastClock});
    ASSERT_TRUE(WaitUntil([&] { return DatabaseOpen(); }, 2s));
    EXPECT_TRUE(WaitUntil([&] { return !DatabaseOpen(); }, 8s));
}

TEST_F(Frame, ActivityKeepsTheDatabaseOpen) {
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

TEST_F(Frame, NoInactivityCloseWhenSwitchedOff) {
    SetSetting(m_folders, "WaitInactiveToClose", 0u);
    auto run = Start({kFastClock});
    ASSERT_TRUE(WaitUntil([&] { return DatabaseOpen(); }, 2s));
    WaitUntil([] { return false; }, 7s);
    EXPECT_TRUE(DatabaseOpen());
}

// A row of a Qt menu in the test session's style and font, in pixels.
constexpr int kMinMenuRowHeight = 16;
constexpr int kMaxMenuRowHeight = 32;

// Pictures go to the build folder's test-screenshots/, from where the README's copies in docs/ are taken.
QString PicturePath(const CTestFolders& folders, const QString& name) {
    const QString folder = qEnvironmentVariable("QK_BIN_DIR") + QStringLiteral("/../test-screenshots");
    if (QDir().mkpath(folder)) return QDir(folder).absoluteFilePath(name);
    return folders.Root() + QLatin1Char('/') + name;
}

TEST_F(Frame, PicturesOfTheMainWindowAndTheTrayMenu) {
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
    ASSERT_TRUE(
        WaitUntil([&] { return !(windows = VisibleWindows(run->Pid(), QStringLiteral("Quillock"))).isEmpty(); }));
    // The applications tab, chosen with the pointer: the window is on the screen at its size and shows
    // the tab's rows and the status bar's texts.
    CAccessibleTree tree;
    ASSERT_TRUE(WaitUntil([&] {
        return (tree = CAccessibleTree::Read(run->Pid()))
            .Find(QStringLiteral("page tab"), QStringLiteral("Applications"));
    })) << tree.Dump();
    ClickNode(*tree.Find(QStringLiteral("page tab"), QStringLiteral("Applications")));
    const QString counts = QStringLiteral("Entries: 3 of 5, file size: %1 bytes").arg(QFileInfo(m_database).size());
    const auto shown = [&](const CAccessibleTree& t) {
        for (const char* row : {"Mail", "Online banking account", "Shell server"})
            if (!t.Find(QStringLiteral("table cell"), QString::fromLatin1(row))) return false;
        return t.Find(QStringLiteral("page tab list"), QStringLiteral("Applications")) &&
               t.Find(QStringLiteral("label"), QStringLiteral("Storage: File - open")) &&
               t.Find(QStringLiteral("label"), counts);
    };
    EXPECT_TRUE(WaitUntil([&] { return shown(tree = CAccessibleTree::Read(run->Pid())); }))
        << counts.toStdString() << "\n"
        << tree.Dump();
    const WindowGeometry frame = Geometry(windows.first());
    EXPECT_TRUE(frame.viewable);
    EXPECT_EQ(frame.width, 680);
    EXPECT_EQ(frame.height, 460);
    const QString mainPicture = PicturePath(m_folders, QStringLiteral("main-window.png"));
    EXPECT_TRUE(SaveScreenshot(windows.first(), mainPicture));
    EXPECT_GT(QFileInfo(mainPicture).size(), 1000);

    // The tray icon: an embedded window of ours inside the tray host; a right click opens the login menu.
    QString icon;
    ASSERT_TRUE(WaitUntil([&] { return !(icon = TrayIconWindow(run->Pid())).isEmpty(); }));
    ClickWindowCentre(icon, 3);
    QString menu;
    ASSERT_TRUE(WaitUntil([&] { return !(menu = PopupMenuWindow(run->Pid())).isEmpty(); }));
    // Qt puts this menu on no accessibility bus: its items are counted by its height. Seven items of its
    // own, a separator, the three marked entries, the login tree's item (separators count as half).
    const WindowGeometry g = Geometry(menu);
    EXPECT_TRUE(g.viewable);
    const int rows = 7 + 3 + 1;
    EXPECT_GE(g.height, rows * kMinMenuRowHeight) << g.height;
    EXPECT_LE(g.height, (rows + 1) * kMaxMenuRowHeight) << g.height;
    EXPECT_GE(g.width, 150) << "room for the entries' names and their hot keys";
    const QString menuPicture = PicturePath(m_folders, QStringLiteral("tray-menu.png"));
    const int left = std::max(0, g.x - 40);
    EXPECT_TRUE(SaveScreenArea(left, 0, std::min(1280 - left, g.width + 80), g.y + g.height + 20, menuPicture));
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
}

}  // namespace
}  // namespace qk::test
