// Logins end to end: the real program types into the test target program on
// a quick-slot hot key, from the tray's login menu and by itself when the
// target window comes to the front.

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include "AppHarness.h"
#include "TargetProgram.h"
#include "TestDatabase.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

constexpr uint16_t kAutoLogin = 0x0001;
constexpr uint16_t kMarked = 0x0010;
constexpr uint16_t kNoPasswordFieldCheck = 0x0004;

AppLogin TargetLogin(uint16_t flags, int quickSlot) {
    AppLogin login;
    login.name = "Test target";
    login.userName = "alice";
    login.password = "s3cret!";
    login.programPath = "qk_target_app";
    login.windowTitle = "Quillock Test Target";
    // The sequence ends in the password field; the password-field check is
    // the sender's own test, not this one's.
    login.flags = static_cast<uint16_t>(flags | kNoPasswordFieldCheck);
    login.quickSlot = quickSlot;
    return login;
}

class Login : public ::testing::Test {
protected:
    void Prepare(CTestDatabase& db) {
        m_database = m_folders.Root() + QStringLiteral("/Logins.pwd");
        ASSERT_TRUE(db.Save(m_database));
        OpenAtStart(m_folders, m_database);
    }
    void StartQuillock() {
        m_app = std::make_unique<CQuillockRun>(m_folders);
        ASSERT_TRUE(WaitUntil([&] { return m_folders.SharedAreaReady(); })) << m_app->ErrorOutput().toStdString();
        // The database is open when the caption names it.
        ASSERT_TRUE(WaitUntil([&] {
            return WindowTitle(QString::number(m_folders.SharedAreaWindow())).contains(QStringLiteral("Logins.pwd"));
        }));
    }
    std::unique_ptr<CTargetProgram> StartTarget(const QString& name) {
        auto target = std::make_unique<CTargetProgram>(m_folders.Root() + QLatin1Char('/') + name);
        EXPECT_FALSE(target->WaitReady().isEmpty());
        return target;
    }
    void Activate(const QString& window) {
        EXPECT_TRUE(ActivateReported(m_folders, window)) << "no focus report for " << window.toStdString();
    }
    void Keys(const QString& keys) { RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}); }

    CTestFolders m_folders;
    QString m_database;
    std::unique_ptr<CQuillockRun> m_app;
};

TEST_F(Login, QuickSlotHotKeyTypesTheSlotsLoginIntoTheTarget) {
    CTestDatabase db;
    db.AddAppLogin(TargetLogin(0, 0));
    Prepare(db);
    StartQuillock();
    auto target = StartTarget(QStringLiteral("target.txt"));
    Activate(target->Window());
    Keys(QStringLiteral("ctrl+shift+F1"));
    EXPECT_TRUE(WaitUntil([&] { return target->FieldText(QStringLiteral("password")) == QStringLiteral("s3cret!"); }))
        << target->FieldText(QStringLiteral("password")).toStdString();
    EXPECT_EQ(target->FieldText(QStringLiteral("user")), QStringLiteral("alice"));
}

TEST_F(Login, NoteInAQuickSlotIsTypedAsText) {
    CTestDatabase db;
    db.AddNote("Greeting", "Hello, world 42", 0, 1);
    Prepare(db);
    StartQuillock();
    auto target = StartTarget(QStringLiteral("note.txt"));
    Activate(target->Window());
    Keys(QStringLiteral("ctrl+shift+F2"));
    EXPECT_TRUE(WaitUntil([&] {
        return target->FieldText(QStringLiteral("user")) == QStringLiteral("Hello, world 42");
    })) << target->FieldText(QStringLiteral("user")).toStdString();
}

TEST_F(Login, LoginListHotKeyOpensTheList) {
    CTestDatabase db;
    db.AddAppLogin(TargetLogin(0, -1));
    Prepare(db);
    StartQuillock();
    auto target = StartTarget(QStringLiteral("list.txt"));
    Activate(target->Window());
    Keys(QStringLiteral("alt+z"));
    QStringList windows;
    EXPECT_TRUE(WaitUntil([&] { return !(windows = VisibleWindows(m_app->Pid())).isEmpty(); }));
    if (!windows.isEmpty()) PressKeysIn(windows.first(), QStringLiteral("Escape"));
}

TEST_F(Login, HotKeysDoNothingWhileTheProgramsOwnWindowIsInFront) {
    CTestDatabase db;
    db.AddAppLogin(TargetLogin(0, 0));
    Prepare(db);
    StartQuillock();
    auto target = StartTarget(QStringLiteral("own.txt"));
    Activate(target->Window());  // a last target window exists
    CQuillockRun second(m_folders);
    ASSERT_EQ(second.WaitExit(), 0);
    QStringList windows;
    ASSERT_TRUE(WaitUntil([&] { return (windows = VisibleWindows(m_app->Pid())).size() == 1; }));
    Activate(windows.first());
    Keys(QStringLiteral("alt+z"));
    WaitUntil([] { return false; }, 1500ms);
    EXPECT_EQ(VisibleWindows(m_app->Pid()), windows) << "no login list";
}

TEST_F(Login, MarkedEntryInTheTrayMenuLogsIn) {
    CTestDatabase db;
    db.AddAppLogin(TargetLogin(kMarked, -1));
    Prepare(db);
    StartQuillock();
    auto target = StartTarget(QStringLiteral("tray.txt"));
    Activate(target->Window());
    QString icon;
    ASSERT_TRUE(WaitUntil([&] { return !(icon = TrayIconWindow(m_app->Pid())).isEmpty(); }));
    ClickWindowCentre(icon, 3);
    QString menu;
    ASSERT_TRUE(WaitUntil([&] { return !(menu = PopupMenuWindow(m_app->Pid())).isEmpty(); }));
    // The marked entries follow the menu's own items; the last item is the
    // login tree (enabled: there is a last target window). Up from nothing
    // starts at the bottom.
    Keys(QStringLiteral("Up"));
    Keys(QStringLiteral("Up"));
    Keys(QStringLiteral("Return"));
    EXPECT_TRUE(WaitUntil([&] { return target->FieldText(QStringLiteral("password")) == QStringLiteral("s3cret!"); }))
        << target->FieldText(QStringLiteral("user")).toStdString();
}

TEST_F(Login, AutomaticLoginOncePerWindowAndAgainAfterReopening) {
    CTestDatabase db;
    db.AddAppLogin(TargetLogin(kAutoLogin, -1));
    Prepare(db);
    StartQuillock();
    auto target = StartTarget(QStringLiteral("auto1.txt"));
    Activate(target->Window());
    ASSERT_TRUE(WaitUntil([&] { return target->FieldText(QStringLiteral("password")) == QStringLiteral("s3cret!"); }))
        << target->FieldText(QStringLiteral("user")).toStdString();

    // Away and back: the window was handled already.
    auto other = StartTarget(QStringLiteral("other.txt"));  // the same program, another window
    Activate(other->Window());
    WaitUntil([] { return false; }, 1500ms);
    Activate(target->Window());
    WaitUntil([] { return false; }, 1500ms);
    EXPECT_EQ(target->FieldText(QStringLiteral("user")), QStringLiteral("alice"));

    // Closed and opened again, after the user was elsewhere (X11 may give the
    // new window the old one's id): logged in again.
    target->Close();
    Activate(other->Window());
    auto reopened = StartTarget(QStringLiteral("auto2.txt"));
    Activate(reopened->Window());
    EXPECT_TRUE(
        WaitUntil([&] { return reopened->FieldText(QStringLiteral("password")) == QStringLiteral("s3cret!"); }));
    EXPECT_EQ(reopened->FieldText(QStringLiteral("user")), QStringLiteral("alice"));
}

TEST_F(Login, AWindowClaimingARunningXtermsPidGetsNoXtermLogin) {
    // A full-path xterm login that logs in by itself, and the test target's own.
    constexpr uint16_t kFullProgramPath = 0x0020;
    AppLogin shell;
    shell.name = "Shell";
    shell.userName = "root";
    shell.password = "xterm-secret";
    shell.programPath = QFileInfo(QStringLiteral("/usr/bin/xterm")).canonicalFilePath().toStdString();
    shell.windowTitle = "Quillock shell";
    shell.flags = kAutoLogin | kNoPasswordFieldCheck | kFullProgramPath;
    CTestDatabase db;
    db.AddAppLogin(shell);
    db.AddAppLogin(TargetLogin(kAutoLogin, -1));
    Prepare(db);
    StartQuillock();

    // A real xterm, and another program's window with the shell login's
    // title that sets _NET_WM_PID to the xterm's pid.
    QProcess xterm;
    xterm.start(QStringLiteral("xterm"), {QStringLiteral("-title"), QStringLiteral("Quillock pid donor")});
    ASSERT_TRUE(xterm.waitForStarted());
    QStringList xtermWindows;
    ASSERT_TRUE(WaitUntil([&] { return !(xtermWindows = VisibleWindows(xterm.processId())).isEmpty(); }));
    CTargetProgram forger(m_folders.Root() + QStringLiteral("/forged.txt"), QStringLiteral("Quillock shell"));
    ASSERT_FALSE(forger.WaitReady().isEmpty());
    RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), forger.Window(), QStringLiteral("-f"),
                                      QStringLiteral("_NET_WM_PID"), QStringLiteral("32c"), QStringLiteral("-set"),
                                      QStringLiteral("_NET_WM_PID"), QString::number(xterm.processId())});
    ASSERT_EQ(WindowPid(forger.Window().toUInt()), xterm.processId());
    // It was looked at when it came up, before the claim: away and back.
    Activate(xtermWindows.first());
    Activate(forger.Window());

    // A true target coming up afterwards gets its login: once it has, the
    // forged window's turn is long past.
    auto target = StartTarget(QStringLiteral("target.txt"));
    EXPECT_TRUE(WaitUntil([&] { return target->FieldText(QStringLiteral("password")) == QStringLiteral("s3cret!"); }))
        << m_app->ErrorOutput().toStdString();
    EXPECT_EQ(forger.FieldText(QStringLiteral("user")), QString());
    EXPECT_EQ(forger.FieldText(QStringLiteral("password")), QString());

    CQuillockRun quit(m_folders, {QStringLiteral("/u")});
    quit.WaitExit(30s);
    EXPECT_EQ(m_app->WaitExit(30s), 0) << m_app->ErrorOutput().toStdString();
    xterm.kill();
    xterm.waitForFinished(5000);
}

TEST_F(Login, QuickSlotProgramThatCannotBeStartedSaysSo) {
    CTestDatabase db;
    AppLogin login = TargetLogin(0, 0);
    login.programPath = "qk-no-such-program";  // a bare name: looked up on PATH, found nowhere
    db.AddAppLogin(login);
    Prepare(db);
    StartQuillock();
    auto target = StartTarget(QStringLiteral("nostart.txt"));
    Activate(target->Window());
    Keys(QStringLiteral("ctrl+shift+F1"));
    // The message box is titled with the program's name alone; nothing was typed.
    EXPECT_TRUE(WaitUntil([&] { return !VisibleWindows(m_app->Pid(), QStringLiteral("^Quillock$")).isEmpty(); }));
    EXPECT_EQ(target->FieldText(QStringLiteral("user")), QString());
}

}  // namespace
}  // namespace qk::test
