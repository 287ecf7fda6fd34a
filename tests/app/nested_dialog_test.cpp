// Dialogs opened from the program's own dialogs, driven with the real
// keyboard (XTest) as a person does: the password generator over a login's
// property dialog with its length checks and their messages (a third dialog),
// the message of a refused setting over the settings sheet, and the key
// capture dialog over the sheet. Before each key the test waits until the X
// focus is on the dialog meant, as a person sees it come up; the keyboard must
// also come back to the dialog beneath when one closes.

#include <QRegularExpression>

#include "Accessible.h"
#include "InputFixture.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

class NestedDialogKeys : public CInputTest {
protected:
    void ShowMainWindow() {
        CQuillockRun second(m_folders);
        ASSERT_EQ(second.WaitExit(), 0);
        ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(m_app->Pid()).contains(MainWindow()); }));
    }
    // Our own windows send no focus report to wait for: the X focus on them is what counts.
    void Front(const QString& window) {
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        ASSERT_TRUE(WaitUntil([&] { return FocusWindow() == window; })) << FocusReport();
    }
    // The X input focus is on the window of ours whose title holds `title`.
    bool FocusOn(const QString& title) {
        return WaitUntil([&] { return VisibleWindows(m_app->Pid(), title).contains(FocusWindow()); });
    }
    static QString FocusWindow() {
        return RunTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed();
    }
    // Where the keyboard is, for failure messages.
    std::string FocusReport() const {
        const QString focus = FocusWindow();
        return "the focus is on " + focus.toStdString() + " \"" + WindowTitle(focus).toStdString() + "\"";
    }
    std::optional<QString> Text(const QString& role, const QString& name) {
        return AccessibleText(m_app->Pid(), role, name);
    }
    bool Shows(const QString& role, const QString& name, std::chrono::milliseconds timeout = 15s) {
        return WaitAccessible(m_app->Pid(), role, name, timeout).has_value();
    }
    bool Gone(const QString& role, const QString& name) {
        return WaitUntil([&] { return !FindAccessible(m_app->Pid(), role, name); });
    }
    void Type(const QString& text) { RunTool(QStringLiteral("xdotool"), {QStringLiteral("type"), text}); }
    std::string Dump() const { return AccessibleDump(m_app->Pid()).toStdString(); }
    // Tools > Settings from the keyboard.
    void OpenSheet() {
        ShowMainWindow();
        Front(MainWindow());
        Keys(QStringLiteral("alt+t"));
        Keys(QStringLiteral("s"));
        ASSERT_TRUE(FocusOn(QStringLiteral("Settings"))) << FocusReport() << Dump();
    }
    std::string Setting(const std::string& name) {
        const auto value = GetSetting(m_folders, name);
        return value ? std::string(value->begin(), std::find(value->begin(), value->end(), 0)) : std::string("<none>");
    }
};

const QString kGenerator = QStringLiteral("Password Generator");

TEST_F(NestedDialogKeys, GeneratorOverTheLoginDialogTakesTheKeyboard) {
    CTestDatabase db;
    AppLogin login;
    login.name = "Mail";
    login.userName = "ann";
    login.password = "old";
    db.AddAppLogin(login);
    Prepare(db);
    SetSetting(m_folders, "SaveFormat", std::string("classic"));  // Ctrl+S saves without the format question
    StartQuillock();
    ShowMainWindow();
    const qint64 pid = m_app->Pid();
    ASSERT_TRUE(Click(pid, QStringLiteral("page tab"), QStringLiteral("Applications"))) << Dump();
    ASSERT_TRUE(Click(pid, QStringLiteral("table cell"), QStringLiteral("Mail"), 2)) << Dump();  // Properties
    ASSERT_TRUE(FocusOn(QStringLiteral("Application Login Properties"))) << FocusReport() << Dump();

    Keys(QStringLiteral("alt+g"));  // Generate...
    ASSERT_TRUE(FocusOn(kGenerator)) << FocusReport() << Dump();
    Keys(QStringLiteral("alt+w"));  // lower case only
    ASSERT_TRUE(WaitUntil([&] {
        return AccessibleChecked(pid, QStringLiteral("radio button"), QStringLiteral("Lower case")) == true;
    })) << Dump();
    Keys(QStringLiteral("alt+d"));  // no digits
    ASSERT_TRUE(WaitUntil([&] {
        return AccessibleChecked(pid, QStringLiteral("check box"), QStringLiteral("Digits")) == false;
    })) << Dump();

    // Lengths outside 4..128 and text are refused with the message, answered with
    // Enter or Escape; the generator stays.
    const QString refused = QStringLiteral("The password length must be between 4 and 128 characters.");
    const struct {
        const char* typed;
        const char* answer;
    } kRefused[] = {{"3", "Return"}, {"129", "Escape"}, {"12a", "space"}, {"", "Return"}};
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.typed);
        Keys(QStringLiteral("alt+g"));  // the length field
        Keys(QStringLiteral("ctrl+a"));
        Keys(QStringLiteral("BackSpace"));
        if (*c.typed) Type(QString::fromLatin1(c.typed));
        ASSERT_TRUE(WaitUntil([&] {
            return Text(QStringLiteral("text"), QStringLiteral("Length:")) == QString::fromLatin1(c.typed);
        })) << Text(QStringLiteral("text"), QStringLiteral("Length:")).value_or(QStringLiteral("<none>")).toStdString();
        Keys(QStringLiteral("Return"));  // the generator's OK
        ASSERT_TRUE(Shows(QStringLiteral("label"), refused)) << Dump();
        ASSERT_TRUE(FocusOn(QStringLiteral("Quillock"))) << FocusReport();
        Keys(QString::fromLatin1(c.answer));
        ASSERT_TRUE(Gone(QStringLiteral("label"), refused)) << "the message took no " << c.answer;
        ASSERT_TRUE(FocusOn(kGenerator)) << FocusReport() << "; the generator stays";
    }

    // 12 is taken; the password goes into the property dialog, which has the keyboard again.
    Keys(QStringLiteral("alt+g"));
    Keys(QStringLiteral("ctrl+a"));
    Type(QStringLiteral("12"));
    ASSERT_TRUE(
        WaitUntil([&] { return Text(QStringLiteral("text"), QStringLiteral("Length:")) == QStringLiteral("12"); }));
    EXPECT_TRUE(Shows(QStringLiteral("label"), QStringLiteral("about 56 bits"))) << Dump();  // 12 × log2(26)
    Keys(QStringLiteral("Return"));
    ASSERT_TRUE(Gone(QStringLiteral("check box"), QStringLiteral("Digits"))) << Dump();
    ASSERT_TRUE(FocusOn(QStringLiteral("Application Login Properties"))) << FocusReport();
    Keys(QStringLiteral("Return"));  // the property dialog's OK
    ASSERT_TRUE(Gone(QStringLiteral("push button"), QStringLiteral("Generate..."))) << Dump();
    Front(MainWindow());
    Keys(QStringLiteral("ctrl+s"));

    std::optional<std::string> stored;
    EXPECT_TRUE(WaitUntil([&] { return (stored = StoredPassword(m_database, "Mail")) && *stored != "old"; }))
        << WindowTitle(MainWindow()).toStdString();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z]{12}$")).match(QString::fromStdString(*stored)).hasMatch())
        << *stored;
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

TEST_F(NestedDialogKeys, MessageOverTheSettingsSheetTakesTheKeyboard) {
    CTestDatabase db;
    Prepare(db);
    StartQuillock();
    OpenSheet();
    Keys(QStringLiteral("alt+i"));  // close after inactivity: ticked, the minutes field shows 10
    ASSERT_TRUE(WaitUntil([&] {
        return Text(QStringLiteral("text"), QStringLiteral("minutes")) == QStringLiteral("10");
    })) << Dump();
    Keys(QStringLiteral("Tab"));  // to the minutes
    Keys(QStringLiteral("ctrl+a"));
    Type(QStringLiteral("121"));
    ASSERT_TRUE(WaitUntil([&] {
        return Text(QStringLiteral("text"), QStringLiteral("minutes")) == QStringLiteral("121");
    })) << Dump();
    const QString refused = QStringLiteral("The number of minutes must be between 1 and 120.");
    for (const char* answer : {"Return", "Escape"}) {
        SCOPED_TRACE(answer);
        Keys(QStringLiteral("Return"));  // the sheet's OK
        ASSERT_TRUE(Shows(QStringLiteral("label"), refused)) << Dump();
        ASSERT_TRUE(FocusOn(QStringLiteral("Quillock"))) << FocusReport();
        Keys(QString::fromLatin1(answer));
        ASSERT_TRUE(Gone(QStringLiteral("label"), refused)) << "the message took no " << answer;
        ASSERT_TRUE(FocusOn(QStringLiteral("Settings"))) << FocusReport() << "; the sheet stays";
    }
    // Back in the sheet the keyboard still works: 7 minutes, confirmed with Enter.
    Keys(QStringLiteral("ctrl+a"));
    Type(QStringLiteral("7"));
    ASSERT_TRUE(
        WaitUntil([&] { return Text(QStringLiteral("text"), QStringLiteral("minutes")) == QStringLiteral("7"); }));
    Keys(QStringLiteral("Return"));
    ASSERT_TRUE(Gone(QStringLiteral("page tab"), QStringLiteral("Keyboard"))) << Dump();
    const auto minutes = GetSetting(m_folders, "WaitInactiveToClose");
    ASSERT_TRUE(minutes);
    EXPECT_EQ((*minutes)[0], 7);
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

// The tray menu's items answer their own letters: "S&ettings..." is E there,
// though the Tools menu names the same command "&Settings...".
TEST_F(NestedDialogKeys, TrayMenuItemsTakeTheirLetters) {
    CTestDatabase db;
    Prepare(db);
    StartQuillock();
    const qint64 pid = m_app->Pid();
    QString icon;
    ASSERT_TRUE(WaitUntil([&] { return !(icon = TrayIconWindow(pid)).isEmpty(); }));
    // A click on an icon the tray host has only just embedded may go nowhere: click again.
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
        ClickWindowCentre(icon, 3);
        shown = WaitUntil([&] { return !PopupMenuWindow(pid).isEmpty(); }, 5s);
    }
    ASSERT_TRUE(shown) << "no tray menu";
    Keys(QStringLiteral("e"));
    ASSERT_TRUE(FocusOn(QStringLiteral("Settings"))) << FocusReport();
    Keys(QStringLiteral("Escape"));
    EXPECT_TRUE(Gone(QStringLiteral("page tab"), QStringLiteral("Keyboard"))) << Dump();
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

// The capture dialog over the sheet names the keys as the key list does: the
// key's cap with Shift as a box, not the character Shift makes of it.
TEST_F(NestedDialogKeys, CaptureDialogTakesARealKeyPress) {
    CTestDatabase db;
    db.AddAppLogin(ToolkitLogin(Toolkit::kGtk, -1));
    Prepare(db);
    StartQuillock();
    OpenSheet();
    const qint64 pid = m_app->Pid();
    Keys(QStringLiteral("ctrl+Tab"));  // the keyboard page
    ASSERT_TRUE(Shows(QStringLiteral("push button"), QStringLiteral("Capture..."))) << Dump();
    const QString group = QStringLiteral("Hot key of the login list: ");
    const struct {
        const char* pressed;
        const char* shown;
        const char* key;
        bool ctrl, alt, shift;
    } kCaptured[] = {
        {"shift+1", "Shift+1", "1", false, false, true},          {"shift+Tab", "Shift+Tab", "Tab", false, false, true},
        {"ctrl+alt+k", "Ctrl+Alt+K", "K", true, true, false},     {"Escape", "Esc", "Esc", false, false, false},
        {"ctrl+shift+2", "Ctrl+Shift+2", "2", true, false, true},
    };
    for (const auto& c : kCaptured) {
        SCOPED_TRACE(c.pressed);
        Keys(QStringLiteral("alt+p"));  // Capture...
        ASSERT_TRUE(FocusOn(QStringLiteral("Capture a Key"))) << FocusReport() << Dump();
        Keys(QString::fromLatin1(c.pressed));
        ASSERT_TRUE(Shows(QStringLiteral("label"), QString::fromLatin1(c.shown), 5s))
            << AccessibleNames(pid, QStringLiteral("label")).join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(ClickIn(pid, QStringLiteral("Capture a Key"), QStringLiteral("push button"), QStringLiteral("OK")));
        ASSERT_TRUE(FocusOn(QStringLiteral("Settings"))) << FocusReport();
        ASSERT_TRUE(WaitUntil([&] {
            return Text(QStringLiteral("text"), QStringLiteral("Key:")) == QString::fromLatin1(c.key);
        })) << Text(QStringLiteral("text"), QStringLiteral("Key:")).value_or(QStringLiteral("<none>")).toStdString();
        EXPECT_EQ(AccessibleChecked(pid, QStringLiteral("check box"), group + QStringLiteral("Ctrl")), c.ctrl);
        EXPECT_EQ(AccessibleChecked(pid, QStringLiteral("check box"), group + QStringLiteral("Alt")), c.alt);
        EXPECT_EQ(AccessibleChecked(pid, QStringLiteral("check box"), group + QStringLiteral("Shift")), c.shift);
    }
    ASSERT_TRUE(ClickIn(pid, QStringLiteral("Settings"), QStringLiteral("push button"), QStringLiteral("OK")));
    ASSERT_TRUE(Gone(QStringLiteral("page tab"), QStringLiteral("Keyboard"))) << Dump();
    EXPECT_EQ(Setting("SendListHotkey"), "Ctrl+Shift+2");

    // The captured key is the hot key: in a GTK window it opens the login list.
    auto target = StartTarget(QStringLiteral("gtk.txt"), Toolkit::kGtk);
    Activate(target->Window());
    // The main window shows too: the list is the other window of ours.
    const auto list = [&] {
        for (const QString& window : VisibleWindows(pid))
            if (window != MainWindow()) return window;
        return QString();
    };
    QString shown;
    for (int attempt = 0; attempt < 3 && shown.isEmpty(); ++attempt) {
        Keys(QStringLiteral("ctrl+shift+2"));
        WaitUntil([&] { return !(shown = list()).isEmpty(); }, 5s);
    }
    ASSERT_FALSE(shown.isEmpty()) << "Ctrl+Shift+2 opened no login list";
    ASSERT_TRUE(WaitUntil([&] { return FocusWindow() == shown; })) << FocusReport();
    Keys(QStringLiteral("Escape"));
    EXPECT_TRUE(WaitUntil([&] { return list().isEmpty(); })) << "the list took no Escape";
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
