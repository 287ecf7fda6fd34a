// The web login's property dialog in the real program: opened by a double
// click on its row, refreshed from the program's own browser on a page that
// gained a field (the user's values stay, the new field comes unticked),
// renamed with the keyboard, saved; the file is read back with quillock-cli.
// Show values and Generate in its element list; each refresh in a window of
// its own; the browser gone with the program.

#include <QDir>
#include <QFile>

#include "WebEditFixture.h"
#include "pagedesc/IePageInfo.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

std::string LoginPage(const std::string& extra) {
    return "<html><head><title>Edit</title></head><body><form action=\"/submit\" method=\"post\">"
           "<input name=\"user\"><input type=\"password\" name=\"pass\">" +
           extra + "<input type=\"submit\" name=\"go\" value=\"Sign in\"></form></body></html>";
}

std::unique_ptr<CIeElementDesc> Element(int type, const std::string& name, const std::string& value = {}) {
    auto e = std::make_unique<CIeElementDesc>(type, name);
    e->SetText(value);
    e->MakeElementId();
    return e;
}

std::unique_ptr<CIePageInfo> StoredLogin(const std::string& address, const std::string& password) {
    auto page = std::make_unique<CIePageInfo>();
    page->SetAddress(address);
    page->SetTitle("Edit");
    page->AddElement(Element(1, "user", "alice"));
    page->AddElement(Element(2, "pass", password));
    page->AddElement(Element(7, "Sign in"));
    page->SetSubmit("Isub_Sign in");
    return page;
}

class WebEntryDialog : public CWebEditTest {
protected:
    QString OpenDialog(const QString& entry) {
        Press(QStringLiteral("page tab"), QStringLiteral("Web"));
        Press(QStringLiteral("table cell"), entry, 2);
        return WaitForWindow(QStringLiteral("Web Login Properties"));
    }
    static QStringList WindowsTitled(const QString& title) {
        QStringList found;
        for (const QString& w : ManagedWindows())
            if (WindowTitle(w).startsWith(title)) found << w;
        return found;
    }
};

TEST_F(WebEntryDialog, RefreshKeepsTheValuesAndLeavesANewFieldUntickedThenSaves) {
    m_server.AddPage("/edit", LoginPage(""));
    CTestDatabase db;
    auto page = std::make_unique<CIePageInfo>();
    page->SetAddress(m_server.Url("/edit"));
    page->SetTitle("Edit");
    page->AddElement(Element(1, "user", "alice"));
    page->AddElement(Element(2, "pass", "s3cret"));
    page->AddElement(Element(7, "Sign in"));
    page->SetSubmit("Isub_Sign in");
    db.AddWebLogin("Edit me", std::move(page), 3);
    ASSERT_NO_FATAL_FAILURE(StartWith(db));
    // The page gained a one-time code field since the login was stored.
    m_server.AddPage("/edit", LoginPage("<input name=\"otp\">"));

    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("page tab"), QStringLiteral("Web")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("table cell"), QStringLiteral("Edit me"), 2));
    const QString dialog = WaitForWindow(QStringLiteral("Web Login Properties"));
    ASSERT_FALSE(dialog.isEmpty());
    ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("table cell"), QStringLiteral("alice")));

    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("push button"), QStringLiteral("Refresh from the browser")));
    ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("table cell"), QStringLiteral("otp"), 60s))
        << m_app->ErrorOutput().toStdString();
    EXPECT_TRUE(FindAccessible(Pid(), QStringLiteral("table cell"), QStringLiteral("alice")));
    // The dialog comes back to the front over the browser window.
    Activate(dialog);
    Picture(dialog, QStringLiteral("web-entry-dialog.png"));

    // The keyboard reaches the dialog opened by the double click: a new name.
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("text"), QStringLiteral("Name")));
    Keys(QStringLiteral("ctrl+a"));
    Type(QStringLiteral("Edited"));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("push button"), QStringLiteral("OK")));
    ASSERT_TRUE(Gone(QStringLiteral("Web Login Properties")));
    ASSERT_TRUE(SaveDatabase());
    EXPECT_EQ(Quit(), 0) << m_app->ErrorOutput().toStdString();

    const QJsonObject entry = ExportedEntry(QStringLiteral("Edited"));
    ASSERT_FALSE(entry.isEmpty());
    EXPECT_EQ(entry.value(QStringLiteral("address")).toString().toStdString(), m_server.Url("/edit"));
    EXPECT_EQ(entry.value(QStringLiteral("submit")).toString(), QStringLiteral("Isub_Sign in"));
    EXPECT_EQ(Elements(entry), "user=alice pass=s3cret Sign in=");
}

// Each mnemonic of the dialog names one control: Alt+A the address (it also named the
// automatic fill, and Qt acts on neither of two), Alt+O the automatic fill.
TEST_F(WebEntryDialog, MnemonicsReachTheirControls) {
    m_server.AddPage("/edit", LoginPage(""));
    CTestDatabase db;
    db.AddWebLogin("Shop", StoredLogin(m_server.Url("/edit"), "old-pw"), 3);
    ASSERT_NO_FATAL_FAILURE(StartWith(db));
    QString dialog;
    ASSERT_NO_FATAL_FAILURE(dialog = OpenDialog(QStringLiteral("Shop")));
    ASSERT_FALSE(dialog.isEmpty());
    const QString autoFill = QStringLiteral("Fill automatically when the browser shows the page");
    ASSERT_EQ(AccessibleChecked(Pid(), QStringLiteral("check box"), autoFill), std::optional<bool>(false));
    Activate(dialog);
    Keys(QStringLiteral("alt+o"));
    EXPECT_TRUE(WaitUntil([&] { return AccessibleChecked(Pid(), QStringLiteral("check box"), autoFill) == true; }, 5s));
    Keys(QStringLiteral("alt+a"));
    Keys(QStringLiteral("ctrl+a"));
    Type(QStringLiteral("http://127.0.0.1/"));
    EXPECT_TRUE(WaitUntil(
        [&] {
            return AccessibleText(Pid(), QStringLiteral("text"), QStringLiteral("Page address")) ==
                   QStringLiteral("http://127.0.0.1/");
        },
        5s));
    EXPECT_EQ(AccessibleChecked(Pid(), QStringLiteral("check box"), autoFill), std::optional<bool>(true));
    Keys(QStringLiteral("Escape"));
    EXPECT_TRUE(Gone(QStringLiteral("Web Login Properties")));
    EXPECT_EQ(Quit(), 0) << m_app->ErrorOutput().toStdString();
}

TEST_F(WebEntryDialog, ShowValuesAndAGeneratedPasswordThatReachesThePage) {
    m_server.AddPage("/edit", LoginPage(""));
    CTestDatabase db;
    db.AddWebLogin("Shop", StoredLogin(m_server.Url("/edit"), "old-pw"), 3);
    ASSERT_NO_FATAL_FAILURE(StartWith(db));
    QString dialog;
    ASSERT_NO_FATAL_FAILURE(dialog = OpenDialog(QStringLiteral("Shop")));
    ASSERT_FALSE(dialog.isEmpty());

    // Passwords are masked until the values are shown, and again after.
    ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("table cell"), QStringLiteral("alice")));
    EXPECT_EQ(ValueOf(QStringLiteral("pass")), QStringLiteral("******"));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("check box"), QStringLiteral("Show values")));
    ASSERT_TRUE(WaitUntil([&] { return ValueOf(QStringLiteral("pass")) == QStringLiteral("old-pw"); }))
        << AccessibleDump(Pid()).toStdString();
    EXPECT_EQ(ValueOf(QStringLiteral("user")), QStringLiteral("alice"));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("check box"), QStringLiteral("Show values")));
    ASSERT_TRUE(WaitUntil([&] { return ValueOf(QStringLiteral("pass")) == QStringLiteral("******"); }));

    // Generate serves a password row only.
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("table cell"), QStringLiteral("user")));
    EXPECT_TRUE(WaitUntil(
        [&] { return !AccessibleEnabled(Pid(), QStringLiteral("push button"), QStringLiteral("Generate")); }));
    // The generator's default: 8 characters of digits and letters.
    QString generated;
    ASSERT_NO_FATAL_FAILURE(generated = GenerateInto(QStringLiteral("pass")));
    ASSERT_EQ(generated.size(), 8);
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("push button"), QStringLiteral("OK")));
    ASSERT_TRUE(Gone(QStringLiteral("Web Login Properties")));
    ASSERT_TRUE(SaveDatabase());

    // Enter on the row fills its page: the server sees the generated password.
    m_server.ClearPosts();
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("table cell"), QStringLiteral("Shop")));
    Keys(QStringLiteral("Return"));
    std::vector<PostedForm> posts;
    ASSERT_TRUE(WaitUntil([&] { return !(posts = m_server.Posts()).empty(); }, 40s))
        << m_app->ErrorOutput().toStdString();
    EXPECT_EQ(posts[0].fields["user"], "alice");
    EXPECT_EQ(posts[0].fields["pass"], generated.toStdString());
    EXPECT_EQ(Quit(), 0) << m_app->ErrorOutput().toStdString();
    EXPECT_EQ(Elements(ExportedEntry(QStringLiteral("Shop"))),
              "user=alice pass=" + generated.toStdString() + " Sign in=");
}

// A browser whose helper ignores the request to end: it still goes with the program.
QString StubbornBrowser(const QString& folder) {
    const QString real = QFile::exists(QStringLiteral("/usr/lib/chromium/chromium"))
                             ? QStringLiteral("/usr/lib/chromium/chromium")
                             : QStringLiteral("chromium");
    const QString path = folder + QStringLiteral("/stubborn-browser");
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly)) return {};
    script.write("#!/bin/sh\n(trap '' TERM; exec sleep 300 3<&- 4>&-) &\nexec " + real.toUtf8() + " \"$@\"\n");
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

TEST_F(WebEntryDialog, EachRefreshOpensAWindowOfItsOwnAndTheBrowserEndsWithTheProgram) {
    m_server.AddPage("/edit", LoginPage(""));
    CTestDatabase db;
    db.AddWebLogin("Twice", StoredLogin(m_server.Url("/edit"), "pw"), 3);
    m_browser = StubbornBrowser(m_folders.Root());
    ASSERT_FALSE(m_browser.isEmpty());
    ASSERT_NO_FATAL_FAILURE(StartWith(db));
    QString dialog;
    ASSERT_NO_FATAL_FAILURE(dialog = OpenDialog(QStringLiteral("Twice")));
    ASSERT_FALSE(dialog.isEmpty());

    QStringList windows;
    for (int refresh = 1; refresh <= 2; ++refresh) {
        m_server.AddPage("/edit", LoginPage("<input name=\"field" + std::to_string(refresh) + "\">"));
        Activate(dialog);
        ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("push button"), QStringLiteral("Refresh from the browser")));
        ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("table cell"), QStringLiteral("field%1").arg(refresh), 60s))
            << m_app->ErrorOutput().toStdString();
        // A further window each time; the earlier ones stay open.
        ASSERT_TRUE(WaitUntil([&] { return (windows = WindowsTitled(QStringLiteral("Edit"))).size() == refresh; }, 20s))
            << windows.join(QLatin1Char(' ')).toStdString();
    }
    const qint64 browser = BrowserPid();
    ASSERT_GT(browser, 0);
    for (const QString& w : windows) EXPECT_EQ(WindowPid(w.toUInt()), browser);
    Activate(dialog);
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("push button"), QStringLiteral("Cancel")));
    ASSERT_TRUE(Gone(QStringLiteral("Web Login Properties")));
    // Quit checks that the browser, its helper and its files are gone. "/u"
    // hears of the end in time (4), before the browser has closed.
    int asked = 0;
    EXPECT_EQ(Quit(&asked), 0) << m_app->ErrorOutput().toStdString();
    EXPECT_EQ(asked, 4);
}

}  // namespace
}  // namespace qk::test
