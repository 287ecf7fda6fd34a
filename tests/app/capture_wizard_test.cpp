// The capture wizard in the real program, driven as a person does: a login
// page opened by its address, its fields ticked, edited and generated, the button chosen,
// the login saved and filled into the page (the page's server sees the values);
// a browser window of the program pointed at with the pointer after going
// back to the other source; and the simple login filling another page.

#include "WebEditFixture.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

// The checks on posted forms rest on plain HTML rules: "keep" is sent when its box is ticked, and
// "go" when that button submits the form. The title is what the tests search for to find the
// browser window, so a change to it has to be made in the searches too.
const char kLoginPage[] =
    "<html><head><title>Shop login</title></head><body><form action=\"/submit\" method=\"post\">"
    "<input name=\"user\"><input type=\"password\" name=\"pass\">"
    "<input type=\"checkbox\" name=\"keep\" value=\"1\">"
    "<input type=\"submit\" name=\"go\" value=\"Sign in\"></form></body></html>";
// The same form with a user field that fills the window, so that the pointer rests on it.
const char kTallLoginPage[] =
    "<html><head><title>Shop login</title></head><body><form action=\"/submit\" method=\"post\">"
    "<input name=\"user\" style=\"display:block;width:100%;height:90vh\"><input type=\"password\" name=\"pass\">"
    "<input type=\"checkbox\" name=\"keep\" value=\"1\">"
    "<input type=\"submit\" name=\"go\" value=\"Sign in\"></form></body></html>";

// Helpers for steps the tests share. They press controls without checking the result themselves,
// and a fatal gtest failure leaves just the function it happens in. The tests therefore wrap these
// calls in ASSERT_NO_FATAL_FAILURE; without it a test would run on after a control that did not
// show.
class CaptureWizard : public CWebEditTest {
protected:
    // Answers the wizard's window, or "" when none comes up. That is not a failure by itself, so a
    // caller that needs the window checks the result as well. The Web tab is chosen first because
    // the menu entry is meant for that list.
    QString OpenWizard() {
        Press(QStringLiteral("page tab"), QStringLiteral("Web"));
        Press(QStringLiteral("menu item"), QStringLiteral("Edit"));
        Press(QStringLiteral("menu item"), QStringLiteral("New entry with wizard..."));
        return WaitForWindow(QStringLiteral("New Web Login"));
    }
    // Waits for the button through PressWhenEnabled, so it can follow directly on a choice that
    // has to be taken in first. Where a web page must be read, the tests put their own wait of 40
    // seconds before it.
    void Next() { PressWhenEnabled(QStringLiteral("Next >")); }
    // With `tipPicture`, a picture of the tip once it describes what lies under the resting pointer.
    void Drag(QPoint from, QPoint to, const QString& tipPicture = {}) {
        // With --sync xdotool returns once the pointer has moved, so the button is not pressed or
        // released while the pointer is still elsewhere.
        const auto move = [](QPoint at) {
            RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                                QString::number(at.x()), QString::number(at.y())});
        };
        // The pointer has to be on the start control before the button goes down, since the press
        // goes to whatever lies under it.
        move(from);
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
        // Moves in fifths with the button held, so that the program gets motion on the way and not
        // one jump. From (100, 50) to (600, 250) the stops are (200, 90), (300, 130), (400, 170),
        // (500, 210) and (600, 250); the last is exactly the target. The condition that is never
        // true turns WaitUntil into a plain pause.
        for (int step = 1; step <= 5; ++step) {
            move(from + (to - from) * step / 5);
            WaitUntil([] { return false; }, 150ms);
        }
        // The pointer rests: the tip describes the page under it.
        WaitUntil([] { return false; }, 600ms);
        // A missing tip is reported with ADD_FAILURE, which does not leave the function. A fatal
        // assertion here would skip the release below and leave the mouse button held down for
        // whatever follows.
        if (!tipPicture.isEmpty()) {
            QString tip;
            // The tip is the program's one small override-redirect window during the pick.
            if (WaitUntil([&] { return !(tip = PopupMenuWindow(Pid())).isEmpty(); }, 5s))
                Picture(tip, tipPicture);
            else
                ADD_FAILURE() << "no tip over the browser";
        }
        // The release ends the pick over the target. Its result comes later, so callers wait for a
        // sign of it: the enabled Next button or a form posted to the server.
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    }
    // Looks through the windows of the whole display and not just those of Pid(), because the
    // browser runs as a process of its own. Matching the start of the title lets the browser add
    // its own name after the page's title. The result is empty when nothing matches, so check it
    // before first().
    static QStringList WindowsTitled(const QString& title) {
        QStringList found;
        for (const QString& w : ManagedWindows())
            if (WindowTitle(w).startsWith(title)) found << w;
        return found;
    }
    // The centre in screen coordinates, read at the moment of the call. Call it after the window
    // was moved or resized: a window at x 700 that is 500 wide gives 950, and an earlier answer
    // would point beside it.
    QPoint Centre(const QString& window) {
        const WindowGeometry g = Geometry(window);
        return {g.x + g.width / 2, g.y + g.height / 2};
    }
    // Selects the element's row, then edits its value cell with F2.
    void EditValue(const QString& element, const QString& value) {
        // The click makes the row current and gives the list the keyboard. F2 and the typed text
        // go to whatever has the focus, not to a named control, so a skipped click would edit
        // another row. Return commits the cell.
        Press(QStringLiteral("table cell"), element);
        Keys(QStringLiteral("F2"));
        Type(value);
        Keys(QStringLiteral("Return"));
    }
};

// Follows one login all the way: captured from an opened address, edited, saved, filled into the
// page again, and finally compared with the export. The server's view proves the filling, the
// export proves what was stored.
TEST_F(CaptureWizard, AnOpenedPageTickedEditedAndSavedIsFilledIntoThePage) {
    m_server.AddPage("/login", kLoginPage);
    CTestDatabase db;
    ASSERT_NO_FATAL_FAILURE(StartWith(db));
    QString wizard;
    // The assignment stands inside the macro so that a failed press within OpenWizard stops the
    // test here. The separate check for an empty answer covers the case where all presses worked
    // but no window came up.
    ASSERT_NO_FATAL_FAILURE(wizard = OpenWizard());
    ASSERT_FALSE(wizard.isEmpty());
    Picture(wizard, QStringLiteral("capture-wizard-1-start.png"));
    ASSERT_NO_FATAL_FAILURE(Next());
    ASSERT_NO_FATAL_FAILURE(
        Press(QStringLiteral("radio button"), QStringLiteral("Open its address in a new browser window")));
    Picture(wizard, QStringLiteral("capture-wizard-2-source.png"));
    ASSERT_NO_FATAL_FAILURE(Next());

    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("text"), QStringLiteral("Page address")));
    Type(QString::fromStdString(m_server.Url("/login")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("push button"), QStringLiteral("Open")));
    // The page is read while the wizard is in front.
    WaitUntil([&] { return VisibleWindows(Pid(), QStringLiteral("Shop login")).size() > 0; }, 20s);
    Activate(wizard);
    // The Next button becoming enabled is the sign that the page has been read. Going on earlier
    // would reach the element list without its rows.
    ASSERT_TRUE(WaitUntil(
        [&] { return AccessibleEnabled(Pid(), QStringLiteral("push button"), QStringLiteral("Next >")); }, 40s));
    Picture(wizard, QStringLiteral("capture-wizard-3-open-address.png"));
    ASSERT_NO_FATAL_FAILURE(Next());

    // The row of the checkbox shows that the element list is there before cells in it are clicked.
    ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("table cell"), QStringLiteral("keep")));
    ASSERT_NO_FATAL_FAILURE(EditValue(QStringLiteral("user"), QStringLiteral("carol")));
    // The password from the generator, opened over the wizard.
    QString generated;
    ASSERT_NO_FATAL_FAILURE(generated = GenerateInto(QStringLiteral("pass")));
    // The password differs from run to run, so the shown value is kept and compared twice later:
    // with what the server receives and with the export.
    ASSERT_EQ(generated.size(), 8);
    // Space on the row takes the checkbox out of the login. A row left alone is stored with its
    // state, as "keep=0" in the test with the pointed window; here the export must not list it at
    // all.
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("table cell"), QStringLiteral("keep")));
    Keys(QStringLiteral("space"));
    // The submit list offers the used buttons: the third row is "Sign in".
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("combo box"), QStringLiteral("(do not submit)")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("list item"), QStringLiteral("Sign in")));
    // Seeing the typed value in a cell confirms that the edit was committed before the page is
    // left.
    ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("table cell"), QStringLiteral("carol")));
    Picture(wizard, QStringLiteral("capture-wizard-4-elements.png"));
    ASSERT_NO_FATAL_FAILURE(Next());

    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("text"), QStringLiteral("Name")));
    // Selects what the field already holds, so that typing replaces it. Text left in front or
    // behind would give the entry another name, and the later searches for "Shop" would miss it.
    Keys(QStringLiteral("ctrl+a"));
    Type(QStringLiteral("Shop"));
    Picture(wizard, QStringLiteral("capture-wizard-5-finish.png"));
    ASSERT_NO_FATAL_FAILURE(PressWhenEnabled(QStringLiteral("Finish")));
    ASSERT_TRUE(Gone(QStringLiteral("New Web Login")));

    // ExportedEntry reads the file, not the running program, so the new login has to be saved
    // before it can be compared.
    ASSERT_TRUE(SaveDatabase());

    // Enter on the new row opens its page in the program's browser and fills it.
    m_server.ClearPosts();
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("table cell"), QStringLiteral("Shop")));
    Keys(QStringLiteral("Return"));
    std::vector<PostedForm> posts;
    // The condition stores the posts it looked at, so the checks below see the same list that
    // ended the wait. ClearPosts before the login makes sure that a form found here comes from
    // this filling.
    ASSERT_TRUE(WaitUntil([&] { return !(posts = m_server.Posts()).empty(); }, 40s))
        << m_app->ErrorOutput().toStdString();
    EXPECT_EQ(posts[0].fields["user"], "carol");
    EXPECT_EQ(posts[0].fields["pass"], generated.toStdString());
    // Counting tells a field that was not sent from one sent empty, which reading it with [] would
    // not.
    EXPECT_EQ(posts[0].fields.count("keep"), 0u);
    // A browser sends the name of a submit button when that button submits the form, so this value
    // shows that the chosen button was used and the form was not just sent by script.
    EXPECT_EQ(posts[0].fields["go"], "Sign in");
    EXPECT_EQ(Quit(), 0) << m_app->ErrorOutput().toStdString();

    const QJsonObject entry = ExportedEntry(QStringLiteral("Shop"));
    // The button appears under its caption "Sign in" and without a value, while the server knows
    // it by its field name "go". The missing "keep" is the row that was taken out.
    EXPECT_EQ(Elements(entry), "user=carol pass=" + generated.toStdString() + " Sign in=");
    // Captured logins are expected as 3, the simple login in a later test as 4.
    EXPECT_EQ(entry.value(QStringLiteral("webMode")).toInt(), 3);
    // The stored choice carries the caption picked in the submit list, after a fixed prefix.
    EXPECT_EQ(entry.value(QStringLiteral("submit")).toString(), QStringLiteral("Isub_Sign in"));
}

// The address page puts the keyboard in the address: it is typed without a click and
// opened with Enter (the read-only title, made first, once held the focus and every typed
// key went nowhere).
TEST_F(CaptureWizard, TheAddressPageTakesTheAddressFromTheKeyboard) {
    m_server.AddPage("/login", kLoginPage);
    CTestDatabase db;
    ASSERT_NO_FATAL_FAILURE(StartWith(db));
    QString wizard;
    ASSERT_NO_FATAL_FAILURE(wizard = OpenWizard());
    ASSERT_FALSE(wizard.isEmpty());
    ASSERT_NO_FATAL_FAILURE(Next());
    ASSERT_NO_FATAL_FAILURE(
        Press(QStringLiteral("radio button"), QStringLiteral("Open its address in a new browser window")));
    ASSERT_NO_FATAL_FAILURE(Next());
    // Waits for the field but must not press it: a click would give it the focus and hide the very
    // thing this test checks.
    ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("text"), QStringLiteral("Page address")));
    Type(QString::fromStdString(m_server.Url("/login")));
    Keys(QStringLiteral("Return"));
    EXPECT_TRUE(WaitUntil([&] { return !WindowsTitled(QStringLiteral("Shop login")).isEmpty(); }, 40s))
        << "the typed address was not opened";
    // Keys go to the active window, and the browser window has just come up, so the wizard is
    // brought back before Alt+N is sent to it.
    Activate(wizard);
    ASSERT_TRUE(WaitUntil(
        [&] { return AccessibleEnabled(Pid(), QStringLiteral("push button"), QStringLiteral("Next >")); }, 40s));
    Keys(QStringLiteral("alt+n"));
    EXPECT_TRUE(WaitAccessible(Pid(), QStringLiteral("table cell"), QStringLiteral("pass")));
    // Leaves the wizard without a login; this test saves nothing and reads nothing back.
    Keys(QStringLiteral("Escape"));
    EXPECT_TRUE(Gone(QStringLiteral("New Web Login")));
    EXPECT_EQ(Quit(), 0) << m_app->ErrorOutput().toStdString();
}

// Posts the first text and password field's values once both are filled (the simple login never submits).
const char kOtherPage[] =
    "<html><head><title>Other site</title></head><body><form><input name=\"login\"><input type=\"password\" "
    "name=\"secret\">"
    "</form><script>let sent = false; setInterval(() => { const f = document.forms[0];"
    " if (!sent && f.login.value && f.secret.value) { sent = true; fetch('/seen', {method: 'POST',"
    " body: new URLSearchParams({login: f.login.value, secret: f.secret.value})}); } }, 100);</script></body></html>";

// One run of the program covers three things that build on each other: a capture by pointing at a
// window, a simple login made after it, and both logins filled into pages. The first browser
// window is kept by its id throughout, since it is pointed at, later sent to another address, and
// pointed at again.
TEST_F(CaptureWizard, APointedBrowserWindowIsCapturedAndTheSimpleLoginFillsAnotherPage) {
    m_server.AddPage("/login", kTallLoginPage);
    m_server.AddPage("/other", kOtherPage);
    CTestDatabase db;
    ASSERT_NO_FATAL_FAILURE(StartWith(db));
    QString wizard;
    ASSERT_NO_FATAL_FAILURE(wizard = OpenWizard());
    ASSERT_FALSE(wizard.isEmpty());
    ASSERT_NO_FATAL_FAILURE(Next());
    // A browser window of the program, opened on the address page first ...
    ASSERT_NO_FATAL_FAILURE(
        Press(QStringLiteral("radio button"), QStringLiteral("Open its address in a new browser window")));
    ASSERT_NO_FATAL_FAILURE(Next());
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("text"), QStringLiteral("Page address")));
    Type(QString::fromStdString(m_server.Url("/login")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("push button"), QStringLiteral("Open")));
    QStringList browser;
    ASSERT_TRUE(WaitUntil([&] { return !(browser = WindowsTitled(QStringLiteral("Shop login"))).isEmpty(); }, 40s));
    // ... then back, and the other source: pointing at that window.
    Activate(wizard);
    // Going back must leave the source open to change; the browser window opened from the address
    // page stays and becomes the target of the pick.
    ASSERT_NO_FATAL_FAILURE(PressWhenEnabled(QStringLiteral("< Back")));
    ASSERT_NO_FATAL_FAILURE(
        Press(QStringLiteral("radio button"), QStringLiteral("Point at a browser window that shows it")));
    ASSERT_NO_FATAL_FAILURE(Next());
    // The Open button belongs to the address page, so its absence shows that the changed choice
    // led to the other page.
    ASSERT_FALSE(FindAccessible(Pid(), QStringLiteral("push button"), QStringLiteral("Open")));
    // The browser window beside the wizard, where the pointer can reach it.
    const WindowGeometry sheet = Geometry(wizard);
    RunTool(QStringLiteral("xdotool"),
            {QStringLiteral("windowmove"), QStringLiteral("--sync"), wizard, QStringLiteral("0"), QStringLiteral("0")});
    // Puts the browser to the right of the wizard with a gap of 20 pixels. With a wizard 640 wide
    // it starts at x 660, and with the size set next its centre is near (910, 200). If the two
    // overlapped, the drag could end on the wizard.
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QStringLiteral("--sync"), browser.first(),
                                        QString::number(sheet.width + 20), QStringLiteral("0")});
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), QStringLiteral("--sync"), browser.first(),
                                        QStringLiteral("500"), QStringLiteral("400")});
    Activate(wizard);
    // Looked up after the windows were moved: the accessible extents are screen coordinates, so a
    // position read earlier would miss the button.
    const auto pick = WaitAccessible(Pid(), QStringLiteral("push button"), QStringLiteral("Pick"));
    ASSERT_TRUE(pick) << AccessibleDump(Pid()).toStdString();
    // The centre of the window falls on the tall user field of this page, which gives the tip an
    // element to describe.
    Drag(pick->center(), Centre(browser.first()), QStringLiteral("browser-tip.png"));
    ASSERT_TRUE(WaitUntil(
        [&] { return AccessibleEnabled(Pid(), QStringLiteral("push button"), QStringLiteral("Next >")); }, 40s))
        << AccessibleDump(Pid()).toStdString();
    Picture(wizard, QStringLiteral("capture-wizard-6-point-at-window.png"));
    ASSERT_NO_FATAL_FAILURE(Next());
    ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("table cell"), QStringLiteral("keep")));
    ASSERT_NO_FATAL_FAILURE(EditValue(QStringLiteral("user"), QStringLiteral("dave")));
    ASSERT_NO_FATAL_FAILURE(EditValue(QStringLiteral("pass"), QStringLiteral("pointed")));
    // The combo box is found by its current choice, so this works as long as no button has been
    // chosen yet.
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("combo box"), QStringLiteral("(do not submit)")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("list item"), QStringLiteral("Sign in")));
    ASSERT_NO_FATAL_FAILURE(Next());
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("text"), QStringLiteral("Name")));
    Keys(QStringLiteral("ctrl+a"));
    Type(QStringLiteral("Pointed"));
    ASSERT_NO_FATAL_FAILURE(PressWhenEnabled(QStringLiteral("Finish")));
    ASSERT_TRUE(Gone(QStringLiteral("New Web Login")));

    // The simple login: a user name and a password, for any page.
    ASSERT_NO_FATAL_FAILURE(wizard = OpenWizard());
    ASSERT_NO_FATAL_FAILURE(
        Press(QStringLiteral("radio button"),
              QStringLiteral(
                  "Simple login: a user name and a password that fill the first text and password field of any page")));
    // The simple login needs no source and no element list: user name, password, entry name and
    // Finish are reached with this one step.
    ASSERT_NO_FATAL_FAILURE(Next());
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("text"), QStringLiteral("User name")));
    Type(QStringLiteral("sam"));
    // A masked field has the role "password text" and not "text"; searching for the wrong role
    // would not find it.
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("password text"), QStringLiteral("Password")));
    Type(QStringLiteral("anywhere"));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("text"), QStringLiteral("Name")));
    Keys(QStringLiteral("ctrl+a"));
    Type(QStringLiteral("Any site"));
    Picture(wizard, QStringLiteral("capture-wizard-7-simple.png"));
    ASSERT_NO_FATAL_FAILURE(PressWhenEnabled(QStringLiteral("Finish")));
    ASSERT_TRUE(Gone(QStringLiteral("New Web Login")));
    ASSERT_TRUE(SaveDatabase());
    const QJsonObject pointed = ExportedEntry(QStringLiteral("Pointed"));
    // The checkbox row was left as captured, so it is listed with 0 for unticked, unlike in the
    // first test, where the row was taken out.
    EXPECT_EQ(Elements(pointed), "user=dave pass=pointed keep=0 Sign in=");
    EXPECT_EQ(pointed.value(QStringLiteral("address")).toString().toStdString(), m_server.Url("/login"));
    const QJsonObject simple = ExportedEntry(QStringLiteral("Any site"));
    // A simple login has no field names of a page; its user name and password are exported under
    // the fixed names _T and _P.
    EXPECT_EQ(Elements(simple), "_T=sam _P=anywhere");
    EXPECT_EQ(simple.value(QStringLiteral("webMode")).toInt(), 4);

    // The pointed login opens its page in a new window and fills it.
    m_server.ClearPosts();
    Activate(MainWindow());
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("table cell"), QStringLiteral("Pointed")));
    Keys(QStringLiteral("Return"));
    std::vector<PostedForm> posts;
    ASSERT_TRUE(WaitUntil([&] { return !(posts = m_server.Posts()).empty(); }, 40s))
        << m_app->ErrorOutput().toStdString();
    EXPECT_EQ(posts[0].fields["user"], "dave");
    EXPECT_EQ(posts[0].fields["pass"], "pointed");

    // The simple login into another page: the first browser window goes to it by
    // its address bar, and Fill login is pointed at that window.
    m_server.ClearPosts();
    Activate(browser.first());
    // Ctrl+L puts the keyboard in Chromium's address bar and selects the address there, so the
    // typed one replaces it.
    Keys(QStringLiteral("ctrl+l"));
    Type(QString::fromStdString(m_server.Url("/other")));
    Keys(QStringLiteral("Return"));
    // The window keeps its id while its page changes, so its title tells when the new page is
    // there. Filling before that could hit the old login form.
    ASSERT_TRUE(WaitUntil([&] { return WindowTitle(browser.first()).startsWith(QStringLiteral("Other site")); }, 20s));
    Activate(MainWindow());
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("table cell"), QStringLiteral("Any site")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("menu item"), QStringLiteral("Login")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("menu item"), QStringLiteral("Fill login")));
    const auto picker = WaitAccessible(Pid(), QStringLiteral("push button"), QStringLiteral("Pick"));
    ASSERT_TRUE(picker) << AccessibleDump(Pid()).toStdString();
    Drag(picker->center(), Centre(browser.first()));
    // The vector still holds the earlier posts until the condition assigns it anew. It is the
    // cleared server list that makes this a wait for a new one.
    ASSERT_TRUE(WaitUntil([&] { return !(posts = m_server.Posts()).empty(); }, 40s))
        << m_app->ErrorOutput().toStdString();
    // The path shows that the script of the other page sent this, once both fields had a value;
    // the login form would have posted to /submit.
    EXPECT_EQ(posts[0].path, "/seen");
    EXPECT_EQ(posts[0].fields["login"], "sam");
    EXPECT_EQ(posts[0].fields["secret"], "anywhere");
    EXPECT_EQ(Quit(), 0) << m_app->ErrorOutput().toStdString();
}

// Changes the password alone, so that the unchanged user name in the export shows that the wizard
// started from the stored values and kept them.
TEST_F(CaptureWizard, EditingASimpleLoginWithTheWizardOffersTheSimplePageWithItsValues) {
    // Set by hand because StartOnDatabase opens the file named here; the tool has to write it
    // before the program starts.
    m_database = m_folders.Root() + QStringLiteral("/Web.pwd");
    ASSERT_EQ(Cli({QStringLiteral("create"), m_database, QStringLiteral("--password-stdin")}, "\n"), 0);
    // Standard input carries two lines: the first answers for the database, as with create above,
    // and the second is the password of the login.
    ASSERT_EQ(Cli({QStringLiteral("add-web"), m_database, QStringLiteral("Forum"), QStringLiteral("--user"),
                   QStringLiteral("gina"), QStringLiteral("--password-stdin")},
                  "\nold-pass\n"),
              0);
    ASSERT_NO_FATAL_FAILURE(StartOnDatabase());
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("page tab"), QStringLiteral("Web")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("table cell"), QStringLiteral("Forum")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("menu item"), QStringLiteral("Edit")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("menu item"), QStringLiteral("Edit with wizard...")));
    // The wizard has the same title when it edits an entry, so the search is the same as for a new
    // one.
    ASSERT_FALSE(WaitForWindow(QStringLiteral("New Web Login")).isEmpty());
    // The simple choice is made already: Next goes straight to the simple page with the stored values.
    ASSERT_NO_FATAL_FAILURE(Next());
    ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("password text"), QStringLiteral("Password")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("check box"), QStringLiteral("Show password")));
    // Showing the password changes the role of the field from "password text" to "text" under the
    // same name. Waiting for that makes sure the click below finds it.
    ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("text"), QStringLiteral("Password")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("text"), QStringLiteral("Password")));
    // Without selecting everything the new text would be added to the stored "old-pass".
    Keys(QStringLiteral("ctrl+a"));
    Type(QStringLiteral("new-pass"));
    ASSERT_NO_FATAL_FAILURE(PressWhenEnabled(QStringLiteral("Finish")));
    ASSERT_TRUE(Gone(QStringLiteral("New Web Login")));
    ASSERT_TRUE(SaveDatabase());
    EXPECT_EQ(Quit(), 0) << m_app->ErrorOutput().toStdString();
    EXPECT_EQ(Elements(ExportedEntry(QStringLiteral("Forum"))), "_T=gina _P=new-pass");
}

// Repeats both ways of filling with logins the wizard had no part in, so that entries written by
// quillock-cli are shown to work in the program too.
TEST_F(CaptureWizard, LoginsMadeByTheCommandLineToolAreFilledByTheProgram) {
    m_server.AddPage("/login", kLoginPage);
    m_server.AddPage("/other", kOtherPage);
    m_database = m_folders.Root() + QStringLiteral("/Web.pwd");
    ASSERT_EQ(Cli({QStringLiteral("create"), m_database, QStringLiteral("--password-stdin")}, "\n"), 0);
    // The tool is given the address of the page to capture, so the server must already have that
    // page. The button is named by its caption, as in the wizard's submit list.
    ASSERT_EQ(Cli({QStringLiteral("add-web"), m_database, QStringLiteral("Captured"), QStringLiteral("--capture"),
                   QString::fromStdString(m_server.Url("/login")), QStringLiteral("--user"), QStringLiteral("erin"),
                   QStringLiteral("--submit"), QStringLiteral("Sign in"), QStringLiteral("--password-stdin")},
                  "\ncli-pass\n"),
              0);
    // Without a page to capture the entry becomes a simple login, which is not tied to an address.
    ASSERT_EQ(Cli({QStringLiteral("add-web"), m_database, QStringLiteral("Any site"), QStringLiteral("--user"),
                   QStringLiteral("frank"), QStringLiteral("--password-stdin")},
                  "\nsimple-pass\n"),
              0);
    ASSERT_NO_FATAL_FAILURE(StartOnDatabase());
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("page tab"), QStringLiteral("Web")));

    // The captured login opens its page and fills and submits it.
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("table cell"), QStringLiteral("Captured")));
    Keys(QStringLiteral("Return"));
    std::vector<PostedForm> posts;
    ASSERT_TRUE(WaitUntil([&] { return !(posts = m_server.Posts()).empty(); }, 40s))
        << m_app->ErrorOutput().toStdString();
    EXPECT_EQ(posts[0].fields["user"], "erin");
    EXPECT_EQ(posts[0].fields["pass"], "cli-pass");
    EXPECT_EQ(posts[0].fields["go"], "Sign in");

    // The simple one fills the first fields of another page, in the window the picker points at.
    m_server.ClearPosts();
    // The browser window the captured login opened.
    QStringList browser;
    // The program opened this window itself, so the test has no id for it. It is told apart by
    // belonging to another process and having the browser's name in its title; the ids are decimal
    // text, hence the conversion.
    for (const QString& w : ManagedWindows())
        if (WindowPid(w.toUInt()) != Pid() && WindowTitle(w).contains(QStringLiteral("Chromium"))) browser << w;
    ASSERT_FALSE(browser.isEmpty());
    Activate(browser.first());
    Keys(QStringLiteral("ctrl+l"));
    Type(QString::fromStdString(m_server.Url("/other")));
    Keys(QStringLiteral("Return"));
    ASSERT_TRUE(WaitUntil([&] { return WindowTitle(browser.first()).startsWith(QStringLiteral("Other site")); }, 20s));
    // Moves the browser aside so that the main window and the picker do not cover it. Its centre
    // is read in the drag below, after this move.
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QStringLiteral("--sync"), browser.first(),
                                        QStringLiteral("700"), QStringLiteral("0")});
    Activate(MainWindow());
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("table cell"), QStringLiteral("Any site")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("menu item"), QStringLiteral("Login")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("menu item"), QStringLiteral("Fill login")));
    const auto picker = WaitAccessible(Pid(), QStringLiteral("push button"), QStringLiteral("Pick"));
    ASSERT_TRUE(picker) << AccessibleDump(Pid()).toStdString();
    Drag(picker->center(), Centre(browser.first()));
    ASSERT_TRUE(WaitUntil([&] { return !(posts = m_server.Posts()).empty(); }, 40s))
        << m_app->ErrorOutput().toStdString();
    EXPECT_EQ(posts[0].fields["login"], "frank");
    EXPECT_EQ(posts[0].fields["secret"], "simple-pass");
    EXPECT_EQ(Quit(), 0) << m_app->ErrorOutput().toStdString();
}

// A page with a field value longer than a login keeps: the wizard takes the
// page, cut, and says so once.
TEST_F(CaptureWizard, APageLargerThanALoginKeepsIsTakenCutWithOneNote) {
    // The script sets 70,000 characters of one byte each, 4,465 more than the 65,535 bytes a login
    // keeps of a text. The value is not in the markup, so it is found just by reading the live
    // page.
    m_server.AddPage("/long",
                     "<html><head><title>Long field</title></head><body><form>"
                     "<input name=\"user\"><input type=\"password\" name=\"pass\"></form><script>"
                     "document.forms[0].user.value = 'x'.repeat(70000);</script></body></html>");
    CTestDatabase db;
    ASSERT_NO_FATAL_FAILURE(StartWith(db));
    QString wizard;
    ASSERT_NO_FATAL_FAILURE(wizard = OpenWizard());
    ASSERT_FALSE(wizard.isEmpty());
    ASSERT_NO_FATAL_FAILURE(Next());
    ASSERT_NO_FATAL_FAILURE(
        Press(QStringLiteral("radio button"), QStringLiteral("Open its address in a new browser window")));
    ASSERT_NO_FATAL_FAILURE(Next());
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("text"), QStringLiteral("Page address")));
    Type(QString::fromStdString(m_server.Url("/long")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("push button"), QStringLiteral("Open")));
    WaitUntil([&] { return VisibleWindows(Pid(), QStringLiteral("Long field")).size() > 0; }, 20s);
    Activate(wizard);
    ASSERT_TRUE(WaitUntil(
        [&] { return AccessibleEnabled(Pid(), QStringLiteral("push button"), QStringLiteral("Next >")); }, 40s));
    ASSERT_NO_FATAL_FAILURE(Next());

    const QString note = QStringLiteral(
        "Part of this page was left out: a login keeps at most 65,535 form elements, options of a list and radio "
        "buttons of a group, and at most 65,535 bytes of each text.");
    // The note comes up after Next and has to be closed with OK before the element list can be
    // used.
    ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("label"), note, 40s));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("push button"), QStringLiteral("OK")));
    ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("table cell"), QStringLiteral("pass")));
    // The list is already there, so a note still showing or shown again would be found now.
    EXPECT_FALSE(FindAccessible(Pid(), QStringLiteral("label"), note));
    // Cancel drops the capture; the test is about the note and the list, not about a stored entry.
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("push button"), QStringLiteral("Cancel")));
    ASSERT_TRUE(Gone(QStringLiteral("New Web Login")));
    EXPECT_EQ(Quit(), 0) << m_app->ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
