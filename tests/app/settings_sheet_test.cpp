// The settings sheet end to end: opened from Tools > Settings of the real
// program, changed with the real pointer and keys, confirmed; the new hot keys
// work in a GTK window at once and the old one no longer does; Cancel after
// ticking start-with-the-session writes no autostart entry, OK writes it.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Accessible.h"
#include "InputFixture.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

const QString kSheet = QStringLiteral("Settings");
// The window title as xdotool matches it (a case-blind pattern: the test folder's name holds "settings").
const QString kSheetTitle = QStringLiteral("^Settings");

// Pictures go to the build folder's test-screenshots/, from where docs/screenshots/ takes its copies.
QString ScreenshotPath(const QString& name) {
    const QString folder = qEnvironmentVariable("QK_BIN_DIR") + QStringLiteral("/../test-screenshots");
    QDir().mkpath(folder);
    return QDir(folder).absoluteFilePath(name);
}

class SettingsSheet : public CInputTest {
protected:
    void OpenSheet() {
        CQuillockRun second(m_folders);  // shows the main window
        ASSERT_EQ(second.WaitExit(), 0);
        ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(m_app->Pid()).contains(MainWindow()); }));
        const qint64 pid = m_app->Pid();
        ASSERT_TRUE(Click(pid, QStringLiteral("menu item"), QStringLiteral("Tools"))) << Dump();
        ASSERT_TRUE(Click(pid, QStringLiteral("menu item"), QStringLiteral("Settings..."))) << Dump();
        ASSERT_TRUE(WaitAccessible(pid, QStringLiteral("page tab"), QStringLiteral("Keyboard"))) << Dump();
        const QString sheet = WaitForWindow(kSheetTitle);
        ASSERT_FALSE(sheet.isEmpty());
        // Our own windows send no focus report: a plain activation.
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), sheet});
    }
    void ClickButton(const QString& name) {
        ASSERT_TRUE(ClickIn(m_app->Pid(), kSheet, QStringLiteral("push button"), name)) << Dump();
    }
    void ClickBox(const QString& name) {
        ASSERT_TRUE(ClickIn(m_app->Pid(), kSheet, QStringLiteral("check box"), name)) << Dump();
    }
    bool SheetClosed() {
        return WaitUntil(
            [&] { return !FindAccessible(m_app->Pid(), QStringLiteral("page tab"), QStringLiteral("Keyboard")); });
    }
    std::string Setting(const std::string& name) {
        const auto value = GetSetting(m_folders, name);
        return value ? std::string(value->begin(), std::find(value->begin(), value->end(), 0)) : std::string("<none>");
    }
    std::string Dump() const { return AccessibleDump(m_app->Pid()).toStdString(); }
    QString AutostartEntry() const { return m_folders.Config() + QStringLiteral("/autostart/Quillock.desktop"); }
};

TEST_F(SettingsSheet, NewHotKeysWorkAtOnceAndTheOldOneNoLonger) {
    CTestDatabase db;
    db.AddAppLogin(ToolkitLogin(Toolkit::kGtk, 0));
    Prepare(db);
    StartQuillock();
    OpenSheet();
    const qint64 pid = m_app->Pid();
    const QString sheet = WaitForWindow(kSheetTitle);
    SaveScreenshot(sheet, ScreenshotPath(QStringLiteral("settings-general.png")));
    ASSERT_TRUE(ClickIn(pid, kSheet, QStringLiteral("page tab"), QStringLiteral("Keyboard")));
    ASSERT_TRUE(WaitAccessible(pid, QStringLiteral("push button"), QStringLiteral("Capture...")));
    SaveScreenshot(sheet, ScreenshotPath(QStringLiteral("settings-keyboard.png")));

    // The login list's key: L with Ctrl and Alt (Alt is on already for "Alt+Z").
    ASSERT_TRUE(ClickIn(pid, kSheet, QStringLiteral("text"), QStringLiteral("Key:"))) << Dump();
    Keys(QStringLiteral("ctrl+a"));
    Keys(QStringLiteral("l"));
    ASSERT_TRUE(WaitUntil([&] {
        return AccessibleText(pid, QStringLiteral("text"), QStringLiteral("Key:")) == QStringLiteral("l");
    })) << Dump();
    ClickBox(QStringLiteral("Hot key of the login list: Ctrl"));

    // The quick slots: Alt with the digit keys.
    ASSERT_TRUE(ClickIn(pid, kSheet, QStringLiteral("combo box"), QStringLiteral("F1..F10"))) << Dump();
    ASSERT_TRUE(Click(pid, QStringLiteral("list item"), QStringLiteral("1..9, 0"))) << Dump();
    ClickBox(QStringLiteral("Hot keys of the quick slots: Ctrl"));
    ClickBox(QStringLiteral("Hot keys of the quick slots: Shift"));
    ClickBox(QStringLiteral("Hot keys of the quick slots: Alt"));
    ClickButton(QStringLiteral("OK"));
    ASSERT_TRUE(SheetClosed()) << Dump();
    EXPECT_EQ(Setting("SendListHotkey"), "Ctrl+Alt+L");
    EXPECT_EQ(Setting("SendSeqHotkey"), "Alt+1..9, 0");

    // In the GTK window: the old slot key first, then the new one. Had the old
    // one still worked, its login would have arrived first and doubled the text.
    auto target = StartTarget(QStringLiteral("gtk.txt"), Toolkit::kGtk);
    Activate(target->Window());
    Keys(QStringLiteral("ctrl+shift+F1"));
    Keys(QStringLiteral("alt+1"));
    EXPECT_TRUE(WaitUntil([&] { return target->FieldText(QStringLiteral("password")) == QStringLiteral("s3cret!"); }))
        << target->FieldText(QStringLiteral("password")).toStdString();
    EXPECT_EQ(target->FieldText(QStringLiteral("user")), QStringLiteral("alice"));

    // The new login-list key opens the list.
    QStringList windows;
    for (int attempt = 0; attempt < 3 && windows.isEmpty(); ++attempt) {
        Keys(QStringLiteral("ctrl+alt+l"));
        WaitUntil([&] { return !(windows = VisibleWindows(pid)).isEmpty(); }, 5s);
    }
    ASSERT_FALSE(windows.isEmpty()) << "Ctrl+Alt+L opened no login list";
    PressKeysIn(windows.first(), QStringLiteral("Escape"));
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

TEST_F(SettingsSheet, AutostartEntryOnlyWhenConfirmed) {
    CTestDatabase db;
    Prepare(db);
    StartQuillock();
    OpenSheet();
    ClickBox(QStringLiteral("Start Quillock when I log in"));
    ClickButton(QStringLiteral("Cancel"));
    ASSERT_TRUE(SheetClosed());
    EXPECT_FALSE(QFileInfo::exists(AutostartEntry())) << "Cancel wrote the entry";

    OpenSheet();
    ClickBox(QStringLiteral("Start Quillock when I log in"));
    ClickButton(QStringLiteral("OK"));
    ASSERT_TRUE(SheetClosed());
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(AutostartEntry()); }));
    QFile entry(AutostartEntry());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("Quillock")) << "the entry runs the program";

    // Unticked again, OK removes it.
    OpenSheet();
    ClickBox(QStringLiteral("Start Quillock when I log in"));
    ClickButton(QStringLiteral("OK"));
    ASSERT_TRUE(SheetClosed());
    EXPECT_FALSE(QFileInfo::exists(AutostartEntry()));
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

TEST_F(SettingsSheet, SaveFormatForNewDatabases) {
    CTestDatabase db;
    Prepare(db);
    StartQuillock();
    OpenSheet();
    const qint64 pid = m_app->Pid();
    ASSERT_TRUE(ClickIn(pid, kSheet, QStringLiteral("combo box"),
                        QStringLiteral("the stronger format (Argon2id key, AES-256-GCM)")))
        << Dump();
    ASSERT_TRUE(
        Click(pid, QStringLiteral("list item"), QStringLiteral("the classic format (for older Quillock versions)")))
        << Dump();
    ClickButton(QStringLiteral("OK"));
    ASSERT_TRUE(SheetClosed());
    EXPECT_TRUE(WaitUntil([&] { return Setting("SaveFormat") == "classic"; })) << Setting("SaveFormat");
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

TEST_F(SettingsSheet, InactivityMinutesAreCheckedAndStored) {
    CTestDatabase db;
    Prepare(db);
    StartQuillock();
    OpenSheet();
    const qint64 pid = m_app->Pid();
    ClickBox(QStringLiteral("Close the database after inactivity:"));
    // Ticked the first time, the field shows 10.
    ASSERT_TRUE(WaitUntil([&] {
        return AccessibleText(pid, QStringLiteral("text"), QStringLiteral("minutes")) == QStringLiteral("10");
    })) << Dump();
    const QString message = QStringLiteral("The number of minutes must be between 1 and 120.");
    for (const QString& typed :
         {QStringLiteral("121"), QStringLiteral("0"), QStringLiteral("12a"), QStringLiteral(" 7 ")}) {
        SCOPED_TRACE(typed.toStdString());
        ASSERT_TRUE(ClickIn(pid, kSheet, QStringLiteral("text"), QStringLiteral("minutes")));
        Keys(QStringLiteral("ctrl+a"));
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("type"), typed});
        ASSERT_TRUE(WaitUntil([&] {
            return AccessibleText(pid, QStringLiteral("text"), QStringLiteral("minutes")) == typed;
        })) << Dump();
        ClickButton(QStringLiteral("OK"));
        if (typed == QStringLiteral(" 7 ")) break;
        ASSERT_TRUE(WaitAccessible(pid, QStringLiteral("label"), message)) << Dump();
        // The message box's own OK (its window is named after the program; the sheet's is "Settings").
        ASSERT_TRUE(ClickIn(pid, QStringLiteral("Quillock"), QStringLiteral("push button"), QStringLiteral("OK")));
        ASSERT_TRUE(WaitUntil([&] { return !FindAccessible(pid, QStringLiteral("label"), message); }));
        EXPECT_TRUE(FindAccessible(pid, QStringLiteral("page tab"), QStringLiteral("General"))) << "the sheet stays";
    }
    ASSERT_TRUE(SheetClosed()) << Dump();
    const auto minutes = GetSetting(m_folders, "WaitInactiveToClose");
    ASSERT_TRUE(minutes);
    EXPECT_EQ((*minutes)[0], 7);
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
