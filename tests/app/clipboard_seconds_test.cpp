// The clipboard's time set on the settings sheet of the real program: a
// password copied after the sheet set 1 second is gone soon after (the file
// said 600), read by another X client (a Tk program); after the sheet set 0
// it stays.

#include <QProcess>

#include "Accessible.h"
#include "InputFixture.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

const QString kSheet = QStringLiteral("Settings");
const QString kSecondsField = QStringLiteral("Clear a copied password after (seconds, 0 = never):");
const QString kSecret = QStringLiteral("clip-secret-9");

// The clipboard's text as the Tk program reads it (repr and hint, tab-separated).
QString ReadClipboard() {
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {qEnvironmentVariable("QK_SOURCE_DIR") + QStringLiteral("/tests/targets/clip_reader.py"),
                  QStringLiteral("read")});
    reader.waitForFinished(10000);
    return QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
}
bool SecretOnClipboard() { return ReadClipboard().contains(kSecret); }

class ClipboardSeconds : public CInputTest {
protected:
    void SetUp() override {
        CTestDatabase db;
        AppLogin login;
        login.name = "Mail";
        login.userName = "ann";
        login.password = kSecret.toStdString();
        db.AddAppLogin(login);
        SetSetting(m_folders, "ClipboardClearSeconds", 600u);
        Prepare(db);
        StartQuillock();
        CQuillockRun second(m_folders);  // shows the main window
        ASSERT_EQ(second.WaitExit(), 0);
        ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(Pid()).contains(MainWindow()); }));
    }
    qint64 Pid() const { return m_app->Pid(); }
    std::string Dump() const { return AccessibleDump(Pid()).toStdString(); }
    // Tools > Settings, the seconds typed into the field, OK.
    void SetSeconds(const QString& seconds) {
        Activate(MainWindow());
        ASSERT_TRUE(Click(Pid(), QStringLiteral("menu item"), QStringLiteral("Tools"))) << Dump();
        ASSERT_TRUE(Click(Pid(), QStringLiteral("menu item"), QStringLiteral("Settings..."))) << Dump();
        ASSERT_TRUE(ClickIn(Pid(), kSheet, QStringLiteral("text"), kSecondsField)) << Dump();
        Keys(QStringLiteral("ctrl+a"));
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("type"), seconds});
        ASSERT_TRUE(WaitUntil([&] { return AccessibleText(Pid(), QStringLiteral("text"), kSecondsField) == seconds; }))
            << Dump();
        ASSERT_TRUE(ClickIn(Pid(), kSheet, QStringLiteral("push button"), QStringLiteral("OK"))) << Dump();
        ASSERT_TRUE(
            WaitUntil([&] { return !FindAccessible(Pid(), QStringLiteral("page tab"), QStringLiteral("Keyboard")); }));
        const auto stored = GetSetting(m_folders, "ClipboardClearSeconds");
        ASSERT_TRUE(stored && stored->size() == 4);
        EXPECT_EQ((*stored)[0], seconds.toInt());
    }
    // Finds the login (Ctrl+F, its name, Enter) and chooses Edit > Copy password.
    void CopyPassword() {
        Activate(MainWindow());
        Keys(QStringLiteral("ctrl+f"));
        ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(Pid()).size() >= 2; }, 30s));
        Keys(QStringLiteral("ctrl+a"));  // the dialog keeps the last search
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("Mail")});
        Keys(QStringLiteral("Return"));
        ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(Pid()).size() == 1; }, 30s));
        Activate(MainWindow());
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150"),
                                            QStringLiteral("alt+e"), QStringLiteral("s")});
        ASSERT_TRUE(WaitUntil(SecretOnClipboard, 30s)) << ReadClipboard().toStdString();
    }
};

TEST_F(ClipboardSeconds, TheSheetsValueIsUsed) {
    ASSERT_NO_FATAL_FAILURE(SetSeconds(QStringLiteral("1")));
    ASSERT_NO_FATAL_FAILURE(CopyPassword());
    // Well within the 600 seconds the program started with.
    EXPECT_TRUE(WaitUntil([] { return !SecretOnClipboard(); }, 60s)) << ReadClipboard().toStdString();

    // 0: never by time. Three times the second before, read again and again.
    ASSERT_NO_FATAL_FAILURE(SetSeconds(QStringLiteral("0")));
    ASSERT_NO_FATAL_FAILURE(CopyPassword());
    QString seen;
    WaitUntil([&] { return !(seen = ReadClipboard()).contains(kSecret); }, 3s);
    EXPECT_TRUE(seen.contains(kSecret)) << "cleared although the sheet said never: " << seen.toStdString();
    // (What the exit does to it is checked by the clipboard tests, with a clipboard manager.)
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
