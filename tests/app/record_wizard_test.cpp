// The record wizard in the real program, driven as a person does: a typed
// password with the target window picked with the pointer, and a generated
// password with the target left for later (going back to the other branch on
// the way); each entry then logs into a real target window.

#include "TargetProgram.h"
#include "WebEditFixture.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

// Drives the wizard from the Edit menu to Finish and checks the result twice: in the entry as
// exported and in what a separate target program receives. The fixture's helpers press controls by
// their accessible role and name, and the same pointer drag serves both the wizard's target page
// and the later Fill login. The tests go from page to page, so each Next or Back depends on the
// choice made before it. Most helper calls are wrapped in ASSERT_NO_FATAL_FAILURE, because a fatal
// failure inside a helper leaves only that helper and the test would run on.
class RecordWizard : public CWebEditTest {
protected:
    // The Applications tab comes first, so that the wizard makes an application login. Returns the
    // wizard's window, which the tests need for pictures and activation; they check it for empty
    // before going on.
    QString OpenWizard() {
        Press(QStringLiteral("page tab"), QStringLiteral("Applications"));
        Press(QStringLiteral("menu item"), QStringLiteral("Edit"));
        Press(QStringLiteral("menu item"), QStringLiteral("New entry with wizard..."));
        return WaitForWindow(QStringLiteral("New Application Login"));
    }
    void Next() { PressWhenEnabled(QStringLiteral("Next >")); }
    void Back() { PressWhenEnabled(QStringLiteral("< Back")); }
    // The click puts the keyboard in the field and Ctrl+A selects what it holds, so the typed text
    // replaces a preset value instead of adding to it.
    void SetText(const QString& field, const QString& text) {
        Press(QStringLiteral("text"), field);
        Keys(QStringLiteral("ctrl+a"));
        Type(text);
    }
    // The window picker's pick control pressed, dragged onto the target window and released there.
    void DragPickerOnto(const CTargetProgram& target) {
        const auto pick = WaitAccessible(Pid(), QStringLiteral("push button"), QStringLiteral("Pick"));
        ASSERT_TRUE(pick) << AccessibleDump(Pid()).toStdString();
        // Both ends of the drag are taken before the button goes down: the middle of the Pick
        // control and the geometry of the target's window.
        const QPoint from = pick->center();
        const WindowGeometry to = Geometry(target.Window());
        const auto move = [](int x, int y) {
            RunTool(QStringLiteral("xdotool"),
                    {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x), QString::number(y)});
        };
        move(from.x(), from.y());
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
        // Five steps in a straight line to the middle of the target. From x = 100 to a window at
        // 500 that is 200 wide, the steps are 200, 300, 400, 500 and 600. Multiplying before
        // dividing makes the last step land exactly on the middle, whatever the rounding on the
        // way.
        for (int step = 1; step <= 5; ++step) {
            move(from.x() + (to.x + to.width / 2 - from.x()) * step / 5,
                 from.y() + (to.y + to.height / 2 - from.y()) * step / 5);
            // A condition that never holds makes this a plain pause of 100 ms, so the pointer
            // travels for about half a second instead of jumping.
            WaitUntil([] { return false; }, 100ms);
        }
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    }
    // The login typed into the target: its row selected, Login > Fill login, the target picked.
    void FillInto(const CTargetProgram& target, const QString& entry) {
        // The target or the wizard may be in front by now; the row and the menu belong to the main
        // window.
        Activate(MainWindow());
        Press(QStringLiteral("table cell"), entry);
        Press(QStringLiteral("menu item"), QStringLiteral("Login"));
        Press(QStringLiteral("menu item"), QStringLiteral("Fill login"));
        DragPickerOnto(target);
    }
};

// Covers the longest way through the wizard: user name, typed password, target picked at once. The
// choices made on the pages come back at the end as parts of the key sequence and as the window
// data of the entry.
TEST_F(RecordWizard, TypedPasswordAndAPickedTargetWindowLogIntoIt) {
    CTestDatabase db;
    ASSERT_NO_FATAL_FAILURE(StartWith(db));
    CTargetProgram target(m_folders.Root() + QStringLiteral("/target.txt"));
    // The target's window must exist before the picker is dragged onto it, and its fields are read
    // again after the login.
    ASSERT_FALSE(target.WaitReady().isEmpty());
    Activate(MainWindow());
    // Declared outside the macro, which runs its statement in a block of its own; a variable
    // declared in there would be gone afterwards.
    QString wizard;
    ASSERT_NO_FATAL_FAILURE(wizard = OpenWizard());
    ASSERT_FALSE(wizard.isEmpty());

    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("radio button"), QStringLiteral("User name:")));
    ASSERT_NO_FATAL_FAILURE(SetText(QStringLiteral("User name"), QStringLiteral("alice")));
    // This choice is what puts <_TAB> between the user name and the password in the sequence
    // checked below.
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("check box"), QStringLiteral("Press Tab after the user name")));
    Picture(wizard, QStringLiteral("record-wizard-1-user-name.png"));
    ASSERT_NO_FATAL_FAILURE(Next());
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("radio button"), QStringLiteral("Type the password")));
    Picture(wizard, QStringLiteral("record-wizard-2-options.png"));
    ASSERT_NO_FATAL_FAILURE(Next());
    ASSERT_NO_FATAL_FAILURE(SetText(QStringLiteral("Name"), QStringLiteral("Target login")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("password text"), QStringLiteral("Password")));
    Type(QStringLiteral("s3cret!"));
    Picture(wizard, QStringLiteral("record-wizard-5-name-typed.png"));
    ASSERT_NO_FATAL_FAILURE(Next());
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("radio button"), QStringLiteral("Define the target window now")));
    Picture(wizard, QStringLiteral("record-wizard-6-define-target.png"));
    ASSERT_NO_FATAL_FAILURE(Next());
    Picture(wizard, QStringLiteral("record-wizard-7-identification.png"));
    // The identification page is left as it came up; the match flags expected below follow from
    // its preset choices.
    ASSERT_NO_FATAL_FAILURE(Next());

    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("push button"), QStringLiteral("Pick the window...")));
    ASSERT_NO_FATAL_FAILURE(DragPickerOnto(target));
    // After the drop the wizard's Finish button must be found again before the test goes on with
    // the wizard.
    ASSERT_TRUE(WaitUntil(
        [&] { return FindAccessible(Pid(), QStringLiteral("push button"), QStringLiteral("Finish")).has_value(); }));
    Activate(wizard);
    Picture(wizard, QStringLiteral("record-wizard-8-target-window.png"));
    ASSERT_NO_FATAL_FAILURE(PressWhenEnabled(QStringLiteral("Finish")));
    ASSERT_TRUE(Gone(QStringLiteral("New Application Login")));

    ASSERT_NO_FATAL_FAILURE(FillInto(target, QStringLiteral("Target login")));
    // The password is typed after the user name, so once it is complete the user field is final
    // and can be compared without waiting. The longer limit leaves time for the keys to be typed
    // one after another.
    EXPECT_TRUE(
        WaitUntil([&] { return target.FieldText(QStringLiteral("password")) == QStringLiteral("s3cret!"); }, 20s))
        << target.Lines().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(target.FieldText(QStringLiteral("user")), QStringLiteral("alice"));
    // Saved before the export, which is to show the new entry.
    ASSERT_TRUE(SaveDatabase());
    EXPECT_EQ(Quit(), 0) << m_app->ErrorOutput().toStdString();
    const QJsonObject entry = ExportedEntry(QStringLiteral("Target login"));
    EXPECT_EQ(entry.value(QStringLiteral("keySequence")).toString(),
              QStringLiteral("<USERNAME><_TAB><PASSWORD><_ENTER>"));
    // Flags, title and program name come from the picked window; the test that leaves the target
    // for later expects 0 and an empty program path instead.
    EXPECT_EQ(entry.value(QStringLiteral("matchFlags")).toInt(), 3);
    EXPECT_EQ(entry.value(QStringLiteral("windowTitle")).toString(), QStringLiteral("Quillock Test Target"));
    EXPECT_EQ(entry.value(QStringLiteral("programPath")).toString(), CTargetProgram::ProgramFileName(Toolkit::kQt));
}

// Changes its mind halfway: the typed branch is entered, left with Back and replaced by the
// generator. The finished entry must show nothing of the first choice, and has neither a user name
// nor a target.
TEST_F(RecordWizard, GeneratedPasswordWithTheTargetLaterAfterGoingBackToTheOtherBranch) {
    CTestDatabase db;
    ASSERT_NO_FATAL_FAILURE(StartWith(db));
    CTargetProgram target(m_folders.Root() + QStringLiteral("/target.txt"));
    ASSERT_FALSE(target.WaitReady().isEmpty());
    Activate(MainWindow());
    QString wizard;
    ASSERT_NO_FATAL_FAILURE(wizard = OpenWizard());
    ASSERT_FALSE(wizard.isEmpty());
    ASSERT_NO_FATAL_FAILURE(Next());  // no user name
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("radio button"), QStringLiteral("Type the password")));
    ASSERT_NO_FATAL_FAILURE(Next());
    // The page's label proves that the typed branch was really reached; otherwise going back from
    // it would test nothing.
    ASSERT_TRUE(
        WaitAccessible(Pid(), QStringLiteral("label"), QStringLiteral("Name the login and type its password.")));
    // Back, and the other branch: the typed page goes, the generator comes.
    ASSERT_NO_FATAL_FAILURE(Back());
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("radio button"), QStringLiteral("Generate the password")));
    ASSERT_NO_FATAL_FAILURE(Next());
    ASSERT_TRUE(
        WaitAccessible(Pid(), QStringLiteral("label"), QStringLiteral("Choose how the password is generated.")));
    Picture(wizard, QStringLiteral("record-wizard-3-generator.png"));
    ASSERT_NO_FATAL_FAILURE(Next());
    ASSERT_NO_FATAL_FAILURE(SetText(QStringLiteral("Name"), QStringLiteral("Generated")));
    Picture(wizard, QStringLiteral("record-wizard-4-name-generated.png"));
    ASSERT_NO_FATAL_FAILURE(Next());
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("radio button"), QStringLiteral("Define it later")));
    // With the target left for later, this page is the last one: Finish follows without another
    // Next.
    ASSERT_NO_FATAL_FAILURE(PressWhenEnabled(QStringLiteral("Finish")));
    ASSERT_TRUE(Gone(QStringLiteral("New Application Login")));

    ASSERT_TRUE(SaveDatabase());
    const QJsonObject entry = ExportedEntry(QStringLiteral("Generated"));
    const QString password = entry.value(QStringLiteral("password")).toString();
    // The generator page was passed unchanged, so this is its preset length. The password itself
    // differs from run to run, so it is read from the entry and compared with the target later.
    EXPECT_EQ(password.size(), 8);
    // Without a user name both <USERNAME> and the <_TAB> after it are left out.
    EXPECT_EQ(entry.value(QStringLiteral("keySequence")).toString(), QStringLiteral("<PASSWORD><_ENTER>"));
    EXPECT_EQ(entry.value(QStringLiteral("matchFlags")).toInt(), 0);
    EXPECT_EQ(entry.value(QStringLiteral("programPath")).toString(), QString());

    // Without a target of its own the login goes into any window.
    ASSERT_NO_FATAL_FAILURE(FillInto(target, QStringLiteral("Generated")));
    // The sequence begins with the password, so it lands in the target's first field, the one for
    // the user name.
    EXPECT_TRUE(WaitUntil([&] { return target.FieldText(QStringLiteral("user")) == password; }, 20s))
        << target.Lines().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Quit(), 0) << m_app->ErrorOutput().toStdString();
}

// Choosing "User name" puts the keyboard in its field: the name is typed without a click
// there, whether the radio button was clicked or chosen by its mnemonic.
TEST_F(RecordWizard, ChoosingAUserNameTakesItFromTheKeyboard) {
    CTestDatabase db;
    ASSERT_NO_FATAL_FAILURE(StartWith(db));
    QString wizard;
    ASSERT_NO_FATAL_FAILURE(wizard = OpenWizard());
    ASSERT_FALSE(wizard.isEmpty());
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("radio button"), QStringLiteral("User name:")));
    // No click on the field first: if choosing the radio button did not move the keyboard there,
    // these letters would not arrive in it.
    Type(QStringLiteral("dora"));
    EXPECT_TRUE(WaitUntil(
        [&] {
            return AccessibleText(Pid(), QStringLiteral("text"), QStringLiteral("User name")) == QStringLiteral("dora");
        },
        5s))
        << "clicked: "
        << AccessibleText(Pid(), QStringLiteral("text"), QStringLiteral("User name")).value_or("-").toStdString();
    // Switches the field off again, so that the mnemonic starts from a disabled field and the
    // earlier focus can't make the second half pass.
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("radio button"), QStringLiteral("No user name")));
    ASSERT_TRUE(
        WaitUntil([&] { return !AccessibleEnabled(Pid(), QStringLiteral("text"), QStringLiteral("User name")); }, 5s));
    Keys(QStringLiteral("alt+u"));
    // The mnemonic clicks a moment later: the field is enabled by that click.
    ASSERT_TRUE(
        WaitUntil([&] { return AccessibleEnabled(Pid(), QStringLiteral("text"), QStringLiteral("User name")); }, 5s));
    // Goes to whatever has the keyboard, like the typing after it; in the field it selects the old
    // name, so that "emil" replaces "dora".
    Keys(QStringLiteral("ctrl+a"));
    Type(QStringLiteral("emil"));
    EXPECT_TRUE(WaitUntil(
        [&] {
            return AccessibleText(Pid(), QStringLiteral("text"), QStringLiteral("User name")) == QStringLiteral("emil");
        },
        5s))
        << "mnemonic: "
        << AccessibleText(Pid(), QStringLiteral("text"), QStringLiteral("User name")).value_or("-").toStdString();
    // Leaves the wizard without finishing, so no entry is made and nothing has to be saved before
    // quitting.
    Keys(QStringLiteral("Escape"));
    EXPECT_TRUE(Gone(QStringLiteral("New Application Login")));
    EXPECT_EQ(Quit(), 0) << m_app->ErrorOutput().toStdString();
}

// Starts from an entry made by the command line tool with a sequence of its own, walks through the
// wizard without changing the name, user or password, and checks which values survive.
TEST_F(RecordWizard, EditingALoginWithTheWizardKeepsItsValuesAndRebuildsItsSequence) {
    m_database = m_folders.Root() + QStringLiteral("/Web.pwd");
    // One empty line on standard input: the database gets an empty master password.
    ASSERT_EQ(Cli({QStringLiteral("create"), m_database, QStringLiteral("--password-stdin")}, "\n"), 0);
    // Two lines are read here: the empty one opens the database, the second is the password of the
    // new entry.
    ASSERT_EQ(Cli({QStringLiteral("add-app"), m_database, QStringLiteral("Mail"), QStringLiteral("--user"),
                   QStringLiteral("ann"), QStringLiteral("--keys"),
                   QStringLiteral("<USERNAME><_TAB><PASSWORD><_TAB><_TAB>"), QStringLiteral("--password-stdin")},
                  "\nmail-pass\n"),
              0);
    ASSERT_NO_FATAL_FAILURE(StartOnDatabase());
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("page tab"), QStringLiteral("Applications")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("table cell"), QStringLiteral("Mail")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("menu item"), QStringLiteral("Edit")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("menu item"), QStringLiteral("Edit with wizard...")));
    // The wizard has the same window title when it edits an existing login.
    ASSERT_FALSE(WaitForWindow(QStringLiteral("New Application Login")).isEmpty());
    ASSERT_NO_FATAL_FAILURE(Next());
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("radio button"), QStringLiteral("Type the password")));
    ASSERT_NO_FATAL_FAILURE(Next());
    ASSERT_NO_FATAL_FAILURE(Next());  // name and password as stored: the entry's own name is no clash
    ASSERT_NO_FATAL_FAILURE(PressWhenEnabled(QStringLiteral("Finish")));  // no target: later
    ASSERT_TRUE(Gone(QStringLiteral("New Application Login")));
    ASSERT_TRUE(SaveDatabase());
    EXPECT_EQ(Quit(), 0) << m_app->ErrorOutput().toStdString();
    const QJsonObject entry = ExportedEntry(QStringLiteral("Mail"));
    // User name and password must come through untouched, though no page had them typed again. The
    // sequence went in with two <_TAB> at its end and comes out with one.
    EXPECT_EQ(entry.value(QStringLiteral("userName")).toString(), QStringLiteral("ann"));
    EXPECT_EQ(entry.value(QStringLiteral("password")).toString(), QStringLiteral("mail-pass"));
    // The hand-written sequence is replaced by the one the options build.
    EXPECT_EQ(entry.value(QStringLiteral("keySequence")).toString(),
              QStringLiteral("<USERNAME><_TAB><PASSWORD><_TAB>"));
}

}  // namespace
}  // namespace qk::test
