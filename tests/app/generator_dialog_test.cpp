// The password generator dialog end to end: opened from the Generate button
// of a login's property dialog in the real program, driven with the real
// pointer (the Ctrl+S that saves is a real key press); the password it makes lands in the login and in the
// saved file, its choices in "PwgPars".

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "Accessible.h"
#include "AppHarness.h"
#include "TestDatabase.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

class GeneratorDialog : public ::testing::Test {
protected:
    void SetUp() override {
        CTestDatabase db;
        AppLogin login;
        login.name = "Mail";
        login.userName = "ann";
        login.password = "old";
        db.AddAppLogin(login);
        m_database = m_folders.Root() + QStringLiteral("/Logins.pwd");
        ASSERT_TRUE(db.Save(m_database));
        OpenAtStart(m_folders, m_database);
        SetSetting(m_folders, "SaveFormat", std::string("classic"));  // Ctrl+S saves without the format question
        m_app = std::make_unique<CQuillockRun>(m_folders);
        ASSERT_TRUE(WaitUntil([&] { return WindowTitle(MainWindow()).contains(QStringLiteral("Logins.pwd")); }))
            << m_app->ErrorOutput().toStdString();
        CQuillockRun second(m_folders);  // brings the main window to the front
        ASSERT_EQ(second.WaitExit(), 0);
        ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(m_app->Pid()).contains(MainWindow()); }));
    }
    QString MainWindow() const { return QString::number(m_folders.SharedAreaWindow()); }
    int Uninstall() {
        CQuillockRun quit(m_folders, {QStringLiteral("/u")});
        EXPECT_EQ(quit.WaitExit(), 4);
        return m_app->WaitExit();
    }
    void Keys(const QString& keys) { RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}); }
    std::string Dump() const { return AccessibleDump(m_app->Pid()).toStdString(); }
    CTestFolders m_folders;
    QString m_database;
    std::unique_ptr<CQuillockRun> m_app;
};

TEST_F(GeneratorDialog, GeneratedPasswordLandsInTheLoginAndTheFile) {
    const qint64 pid = m_app->Pid();
    ASSERT_TRUE(Click(pid, QStringLiteral("page tab"), QStringLiteral("Applications"))) << Dump();
    ASSERT_TRUE(Click(pid, QStringLiteral("table cell"), QStringLiteral("Mail"), 2)) << Dump();  // Properties
    ASSERT_TRUE(Click(pid, QStringLiteral("push button"), QStringLiteral("Generate..."))) << Dump();

    // Lower case only (the checks of the length are the form's table test).
    ASSERT_TRUE(Click(pid, QStringLiteral("check box"), QStringLiteral("Digits"))) << Dump();
    ASSERT_TRUE(Click(pid, QStringLiteral("radio button"), QStringLiteral("Lower case")));
    ASSERT_TRUE(WaitUntil([&] {
        return AccessibleChecked(pid, QStringLiteral("check box"), QStringLiteral("Digits")) == false &&
               AccessibleChecked(pid, QStringLiteral("radio button"), QStringLiteral("Lower case")) == true;
    })) << Dump();
    // Length 12 with the arrows: 8 and four steps up.
    for (int step = 0; step < 4; ++step)
        ASSERT_TRUE(Click(pid, QStringLiteral("push button"), QStringLiteral("Up"))) << Dump();
    ASSERT_TRUE(WaitUntil([&] {
        return AccessibleText(pid, QStringLiteral("text"), QStringLiteral("Length:")) == QStringLiteral("12");
    })) << Dump();
    // 12 lower-case letters: 12 × log2(26) = 56.4 bits.
    EXPECT_TRUE(WaitAccessible(pid, QStringLiteral("label"), QStringLiteral("about 56 bits"))) << Dump();
    if (const QStringList dialog = VisibleWindows(pid, QStringLiteral("Password Generator")); !dialog.isEmpty()) {
        const QString folder = qEnvironmentVariable("QK_BIN_DIR") + QStringLiteral("/../test-screenshots");
        QDir().mkpath(folder);
        SaveScreenshot(dialog.first(), QDir(folder).absoluteFilePath(QStringLiteral("password-generator.png")));
    }
    ASSERT_TRUE(
        ClickIn(pid, QStringLiteral("Password Generator"), QStringLiteral("push button"), QStringLiteral("OK")));
    ASSERT_TRUE(WaitUntil([&] { return !FindAccessible(pid, QStringLiteral("check box"), QStringLiteral("Digits")); }));
    // The property dialog's OK, then Ctrl+S in the main window.
    ASSERT_TRUE(Click(pid, QStringLiteral("push button"), QStringLiteral("OK")));
    ASSERT_TRUE(
        WaitUntil([&] { return !FindAccessible(pid, QStringLiteral("push button"), QStringLiteral("Generate...")); }));
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), MainWindow()});
    Keys(QStringLiteral("ctrl+s"));

    std::optional<std::string> stored;
    EXPECT_TRUE(WaitUntil([&] { return (stored = StoredPassword(m_database, "Mail")) && *stored != "old"; }))
        << WindowTitle(MainWindow()).toStdString() << Dump();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z]{12}$")).match(QString::fromStdString(*stored)).hasMatch())
        << *stored;

    const auto block = GetSetting(m_folders, "PwgPars");
    ASSERT_TRUE(block);
    ASSERT_EQ(block->size(), 96u);
    const auto word = [&](size_t at) {
        return (*block)[at] | (*block)[at + 1] << 8 | (*block)[at + 2] << 16 | (*block)[at + 3] << 24;
    };
    EXPECT_EQ(word(0), 96);
    EXPECT_EQ(word(4), 0) << "digits off";
    EXPECT_EQ(word(12), 1) << "letters on";
    EXPECT_EQ(word(16), 1) << "lower case only";
    EXPECT_EQ(word(20), 12) << "length";
    EXPECT_EQ(word(24), 2) << "the simple method's row";
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
