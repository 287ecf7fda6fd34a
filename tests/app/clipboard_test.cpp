// A copied password on the clipboard, as another X client (a Tk program)
// sees it: offered with the password-manager hint, gone after the set
// number of seconds and at exit, but left alone once the user copied
// something else.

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
    // chooses Edit > Copy password: X input only.
    void CopyPassword() {
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_window});
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+f")});
        QStringList find;
        ASSERT_TRUE(WaitUntil([&] { return (find = VisibleWindows(m_app->Pid())).size() >= 2; }, 30s));
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("Mail")});
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(m_app->Pid()).size() == 1; }, 30s));
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_window});
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150"),
                                            QStringLiteral("alt+e"), QStringLiteral("s")});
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

TEST_F(Clipboard, ACopiedPasswordLeavesWithTheProgram) {
    Start(0);  // never by time: only the end takes it off
    CopyPassword();
    ASSERT_TRUE(WaitUntil([] { return ReadClipboard().startsWith(QStringLiteral("'clip-secret-1'")); }, 30s));
    CQuillockRun quit(m_folders, {QStringLiteral("/u")});
    quit.WaitExit(60s);
    EXPECT_EQ(m_app->WaitExit(60s), 0) << m_app->ErrorOutput().toStdString();
    EXPECT_FALSE(ReadClipboard().contains(QStringLiteral("clip-secret-1"))) << ReadClipboard().toStdString();
}

}  // namespace
}  // namespace qk::test
