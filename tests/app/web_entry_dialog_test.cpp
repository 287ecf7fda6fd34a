// The web login's property dialog in the real program: opened by a double
// click on its row, refreshed from the program's own browser on a page that
// gained a field (the user's values stay, the new field comes unticked),
// renamed with the keyboard, saved; the file is read back with quillock-cli.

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

class WebEntryDialog : public CWebEditTest {};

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

}  // namespace
}  // namespace qk::test
