// The capture wizard in the real program, driven as a person does: a login
// page opened by its address, its fields ticked and edited, the button chosen,
// the login saved and filled into the page (the page's server sees the values).

#include "WebEditFixture.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

const char kLoginPage[] =
    "<html><head><title>Shop login</title></head><body><form action=\"/submit\" method=\"post\">"
    "<input name=\"user\"><input type=\"password\" name=\"pass\">"
    "<input type=\"checkbox\" name=\"keep\" value=\"1\">"
    "<input type=\"submit\" name=\"go\" value=\"Sign in\"></form></body></html>";

class CaptureWizard : public CWebEditTest {
protected:
    QString OpenWizard() {
        Press(QStringLiteral("page tab"), QStringLiteral("Web"));
        Press(QStringLiteral("menu item"), QStringLiteral("Edit"));
        Press(QStringLiteral("menu item"), QStringLiteral("New entry with wizard..."));
        return WaitForWindow(QStringLiteral("New Web Login"));
    }
    void Next() { PressWhenEnabled(QStringLiteral("Next >")); }
    // Selects the element's row, then edits its value cell with F2.
    void EditValue(const QString& element, const QString& value) {
        Press(QStringLiteral("table cell"), element);
        Keys(QStringLiteral("F2"));
        Type(value);
        Keys(QStringLiteral("Return"));
    }
};

TEST_F(CaptureWizard, AnOpenedPageTickedEditedAndSavedIsFilledIntoThePage) {
    m_server.AddPage("/login", kLoginPage);
    CTestDatabase db;
    ASSERT_NO_FATAL_FAILURE(StartWith(db));
    QString wizard;
    ASSERT_NO_FATAL_FAILURE(wizard = OpenWizard());
    ASSERT_FALSE(wizard.isEmpty());
    Picture(wizard, QStringLiteral("capture-wizard-1-start.png"));
    ASSERT_NO_FATAL_FAILURE(Next());
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("radio button"), QStringLiteral("Open its address in a new browser window")));
    Picture(wizard, QStringLiteral("capture-wizard-2-source.png"));
    ASSERT_NO_FATAL_FAILURE(Next());

    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("text"), QStringLiteral("Page address")));
    Type(QString::fromStdString(m_server.Url("/login")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("push button"), QStringLiteral("Open")));
    // The page is read while the wizard is in front.
    WaitUntil([&] { return VisibleWindows(Pid(), QStringLiteral("Shop login")).size() > 0; }, 20s);
    Activate(wizard);
    ASSERT_TRUE(WaitUntil([&] { return AccessibleEnabled(Pid(), QStringLiteral("push button"), QStringLiteral("Next >")); }, 40s));
    Picture(wizard, QStringLiteral("capture-wizard-3-open-address.png"));
    ASSERT_NO_FATAL_FAILURE(Next());

    ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("table cell"), QStringLiteral("keep")));
    ASSERT_NO_FATAL_FAILURE(EditValue(QStringLiteral("user"), QStringLiteral("carol")));
    ASSERT_NO_FATAL_FAILURE(EditValue(QStringLiteral("pass"), QStringLiteral("s3cret")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("table cell"), QStringLiteral("keep")));
    Keys(QStringLiteral("space"));
    // The submit list offers the used buttons: the third row is "Sign in".
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("combo box"), QStringLiteral("(do not submit)")));
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("list item"), QStringLiteral("Sign in")));
    ASSERT_TRUE(WaitAccessible(Pid(), QStringLiteral("table cell"), QStringLiteral("carol")));
    Picture(wizard, QStringLiteral("capture-wizard-4-elements.png"));
    ASSERT_NO_FATAL_FAILURE(Next());

    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("text"), QStringLiteral("Name")));
    Keys(QStringLiteral("ctrl+a"));
    Type(QStringLiteral("Shop"));
    Picture(wizard, QStringLiteral("capture-wizard-5-finish.png"));
    ASSERT_NO_FATAL_FAILURE(PressWhenEnabled(QStringLiteral("Finish")));
    ASSERT_TRUE(Gone(QStringLiteral("New Web Login")));

    ASSERT_TRUE(SaveDatabase());

    // Enter on the new row opens its page in the program's browser and fills it.
    m_server.ClearPosts();
    ASSERT_NO_FATAL_FAILURE(Press(QStringLiteral("table cell"), QStringLiteral("Shop")));
    Keys(QStringLiteral("Return"));
    std::vector<PostedForm> posts;
    ASSERT_TRUE(WaitUntil([&] { return !(posts = m_server.Posts()).empty(); }, 40s)) << m_app->ErrorOutput().toStdString();
    EXPECT_EQ(posts[0].fields["user"], "carol");
    EXPECT_EQ(posts[0].fields["pass"], "s3cret");
    EXPECT_EQ(posts[0].fields.count("keep"), 0u);
    EXPECT_EQ(posts[0].fields["go"], "Sign in");
    EXPECT_EQ(Quit(), 0) << m_app->ErrorOutput().toStdString();

    const QJsonObject entry = ExportedEntry(QStringLiteral("Shop"));
    EXPECT_EQ(Elements(entry), "user=carol pass=s3cret Sign in=");
    EXPECT_EQ(entry.value(QStringLiteral("webMode")).toInt(), 3);
    EXPECT_EQ(entry.value(QStringLiteral("submit")).toString(), QStringLiteral("Isub_Sign in"));
}

}  // namespace
}  // namespace qk::test
