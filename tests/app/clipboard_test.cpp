// A copied password on the clipboard, as another X client (a Tk program)
// sees it: offered with the password-manager hint, gone after the set
// number of seconds and at exit, but left alone once the user copied
// something else. The exit tests run a clipboard manager that keeps what a
// program leaves on the clipboard, hint or not, as many do.

#include <QProcess>
#include <gtest/gtest.h>

#include "AppHarness.h"
#include "TestDatabase.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

QString ReaderScript() {
    return qEnvironmentVariable("QK_SOURCE_DIR") + QStringLiteral("/tests/targets/clip_reader.py");
}

// "'text'\thint", or "None\t" when the clipboard is empty.
QString ReadClipboard() {
    QProcess reader;
    reader.start(QStringLiteral("python3"), {ReaderScript(), QStringLiteral("read")});
    reader.waitForFinished(10000);
    return QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
}

// The test's clipboard manager (tests/targets/clip_manager.py), running
// from construction until destruction.
class CClipboardManager {
public:
    CClipboardManager() {
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {qEnvironmentVariable("QK_SOURCE_DIR") + QStringLiteral("/tests/targets/clip_manager.py")});
        m_ready = m_process.waitForReadyRead(30000) && m_process.readLine().trimmed() == "ready";
    }
    ~CClipboardManager() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000)) m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool Ready() const { return m_ready; }
    QString Errors() { return QString::fromUtf8(m_process.readAllStandardError()); }

private:
    QProcess m_process;
    bool m_ready = false;
};

class Clipboard : public ::testing::Test {
protected:
    void SetUp() override {
        const QString database = m_folders.Root() + QStringLiteral("/Clip.pwd");
        CTestDatabase db;
        AppLogin login;
        login.name = "Mail";
        login.userName = "ann";
        login.password = "clip-secret-1";
        db.AddAppLogin(login);
        ASSERT_TRUE(db.Save(database));
        OpenAtStart(m_folders, database);
    }
    void Start(uint32_t clearSeconds) {
        SetSetting(m_folders, "ClipboardClearSeconds", clearSeconds);
        m_app = std::make_unique<CQuillockRun>(m_folders);
        ASSERT_TRUE(WaitUntil([&] { return m_folders.SharedAreaReady(); }, 60s)) << m_app->ErrorOutput().toStdString();
        CQuillockRun second(m_folders);  // shows the main window
        ASSERT_EQ(second.WaitExit(60s), 0);
        QStringList windows;
        ASSERT_TRUE(WaitUntil(
            [&] { return !(windows = VisibleWindows(m_app->Pid(), QStringLiteral("Clip.pwd"))).isEmpty(); }, 60s));
        m_window = windows.first();
    }
    // Finds the login (Ctrl+F, its name, Enter), which selects its row, and
    // chooses a command of the Edit menu by its key: X input only.
    void CopyPassword() { CopyFromEditMenu("s"); }
    void CopyUserName() { CopyFromEditMenu("y"); }
    void CopyFromEditMenu(const char* menuKey) {
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_window});
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+f")});
        QStringList find;
        ASSERT_TRUE(WaitUntil([&] { return (find = VisibleWindows(m_app->Pid())).size() >= 2; }, 30s));
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("Mail")});
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(m_app->Pid()).size() == 1; }, 30s));
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_window});
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150"),
                                            QStringLiteral("alt+e"), QString::fromLatin1(menuKey)});
    }
    void Exit() {
        CQuillockRun quit(m_folders, {QStringLiteral("/u")});
        const int asked = quit.WaitExit(120s);
        const int status = m_app->WaitExit(120s);
        EXPECT_EQ(status, 0) << "/u gave " << asked << "\n"
                             << m_app->ErrorOutput().toStdString() << (status == -1000 ? Stacks(m_app->Pid()) : "");
    }
    // The stacks of a program that did not end, for the failure message (when gdb is there).
    static std::string Stacks(qint64 pid) {
        QProcess gdb;
        gdb.start(QStringLiteral("gdb"), {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"),
                                          QStringLiteral("-ex"), QStringLiteral("thread apply all bt 25")});
        gdb.waitForFinished(60000);
        return gdb.readAllStandardOutput().toStdString();
    }

    CTestFolders m_folders;
    std::unique_ptr<CQuillockRun> m_app;
    QString m_window;
};

TEST_F(Clipboard, CopiedPasswordCarriesTheHintAndIsGoneAfterTheTimeout) {
    Start(3);
    CopyPassword();
    ASSERT_TRUE(WaitUntil([] { return ReadClipboard() == QStringLiteral("'clip-secret-1'\tsecret"); }, 30s))
        << ReadClipboard().toStdString();
    EXPECT_TRUE(WaitUntil([] { return !ReadClipboard().contains(QStringLiteral("clip-secret-1")); }, 20s))
        << ReadClipboard().toStdString();
    CQuillockRun quit(m_folders, {QStringLiteral("/u")});
    quit.WaitExit(60s);
    EXPECT_EQ(m_app->WaitExit(60s), 0) << m_app->ErrorOutput().toStdString();
}

TEST_F(Clipboard, WhatTheUserCopiedSinceIsLeftAlone) {
    CClipboardManager manager;
    ASSERT_TRUE(manager.Ready()) << manager.Errors().toStdString();
    Start(3);
    CopyPassword();
    ASSERT_TRUE(WaitUntil([] { return ReadClipboard().startsWith(QStringLiteral("'clip-secret-1'")); }, 30s));
    QProcess owner;
    owner.start(QStringLiteral("python3"), {ReaderScript(), QStringLiteral("own"), QStringLiteral("my own text")});
    ASSERT_TRUE(owner.waitForReadyRead(10000));
    ASSERT_TRUE(WaitUntil([] { return ReadClipboard().startsWith(QStringLiteral("'my own text'")); }, 30s));
    // Past the three seconds, and past the program's end.
    WaitUntil([] { return false; }, 4500ms);
    EXPECT_TRUE(ReadClipboard().startsWith(QStringLiteral("'my own text'"))) << ReadClipboard().toStdString();
    CQuillockRun quit(m_folders, {QStringLiteral("/u")});
    quit.WaitExit(60s);
    EXPECT_EQ(m_app->WaitExit(60s), 0) << m_app->ErrorOutput().toStdString();
    EXPECT_TRUE(ReadClipboard().startsWith(QStringLiteral("'my own text'"))) << ReadClipboard().toStdString();
    owner.closeWriteChannel();
    owner.waitForFinished(5000);
}

TEST_F(Clipboard, PasswordToClipboardIsHintedAndClearedToo) {
    Start(3);
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_window});
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150"),
                                        QStringLiteral("alt+e"), QStringLiteral("l")});
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(m_app->Pid()).size() >= 2; }, 30s));
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("typed-secret-2")});
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(WaitUntil([] { return ReadClipboard() == QStringLiteral("'typed-secret-2'\tsecret"); }, 30s))
        << ReadClipboard().toStdString();
    EXPECT_TRUE(WaitUntil([] { return !ReadClipboard().contains(QStringLiteral("typed-secret-2")); }, 20s));
    CQuillockRun quit(m_folders, {QStringLiteral("/u")});
    quit.WaitExit(60s);
    EXPECT_EQ(m_app->WaitExit(60s), 0) << m_app->ErrorOutput().toStdString();
}

// A clipboard manager is handed what a program still owns when it exits:
// the password must be off the clipboard by then.
TEST_F(Clipboard, ACopiedPasswordLeavesWithTheProgram) {
    CClipboardManager manager;
    ASSERT_TRUE(manager.Ready()) << manager.Errors().toStdString();
    Start(0);  // never by time: only the end takes it off
    CopyPassword();
    ASSERT_TRUE(WaitUntil([] { return ReadClipboard().startsWith(QStringLiteral("'clip-secret-1'")); }, 30s));
    Exit();
    EXPECT_FALSE(ReadClipboard().contains(QStringLiteral("clip-secret-1"))) << ReadClipboard().toStdString();
}

// The same manager keeps a copied user name past the exit: it really takes
// over what is left, so the test above would see a password left behind.
TEST_F(Clipboard, ACopiedUserNameStaysWithTheClipboardManager) {
    CClipboardManager manager;
    ASSERT_TRUE(manager.Ready()) << manager.Errors().toStdString();
    Start(0);
    CopyUserName();
    ASSERT_TRUE(WaitUntil([] { return ReadClipboard().startsWith(QStringLiteral("'ann'")); }, 30s))
        << ReadClipboard().toStdString();
    Exit();
    EXPECT_TRUE(ReadClipboard().startsWith(QStringLiteral("'ann'"))) << ReadClipboard().toStdString();
}

}  // namespace
}  // namespace qk::test
