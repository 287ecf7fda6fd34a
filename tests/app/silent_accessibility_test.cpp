// A program whose accessibility never answers while its keyboard works (a Tk
// window whose process claims a place on the accessibility bus and then stays
// silent there): logins into it still arrive, the hot keys keep working, and
// where the program cannot tell whether the focus is in a password field it
// asks before typing the password.

#include "AccessibleTree.h"
#include "InputFixture.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

constexpr uint16_t kAutomaticLogin = 0x0001;
// Message 1230 as the accessibility bus reads it (line breaks come as spaces).
const QString kNotPasswordField =
    QStringLiteral("The keyboard focus does not seem to be in a password field. Type the password anyway?");

class SilentAccessibility : public CInputTest {
protected:
    // The hot keys still reach the program: the login list opens over the target and closes again.
    void ExpectHotKeysWork(const CTargetProgram& target) {
        Activate(target.Window());
        const QString list = OpenLoginList();
        ASSERT_FALSE(list.isEmpty()) << "the login list did not open";
        PressKeysIn(list, QStringLiteral("Escape"));
        EXPECT_TRUE(WaitUntil([&] { return VisibleWindows(m_app->Pid()).isEmpty(); }));
    }
};

TEST_F(SilentAccessibility, QuickSlotAsksWhetherToTypeThePasswordAndYesTypesIt) {
    CTestDatabase db;
    AppLogin login = ToolkitLogin(Toolkit::kTkSilentAccessibility, 0);
    login.flags = 0;  // the password-field check is on
    db.AddAppLogin(login);
    Prepare(db);
    SetSetting(m_folders, "SendAlwChkPwdField", 1u);  // also for quick slots
    StartQuillock();
    auto target = StartTarget(QStringLiteral("silent.txt"), Toolkit::kTkSilentAccessibility);
    Activate(target->Window());
    Keys(QStringLiteral("ctrl+shift+F1"));

    // The question, read in the program's own accessibility tree, answered from the keyboard.
    CAccessibleTree tree;
    ASSERT_TRUE(WaitUntil(
        [&] { return (tree = CAccessibleTree::Read(m_app->Pid())).Find(QStringLiteral("label"), kNotPasswordField); },
        20s))
        << tree.Dump() << "\n"
        << target->Lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(target->FieldText(QStringLiteral("user")), QStringLiteral("alice"));
    EXPECT_TRUE(target->FieldText(QStringLiteral("password")).isEmpty());
    QStringList box;
    ASSERT_TRUE(
        WaitUntil([&] { return !(box = VisibleWindows(m_app->Pid(), QStringLiteral("^Quillock$"))).isEmpty(); }));
    PressKeysIn(box.first(), QStringLiteral("alt+y"));
    EXPECT_TRUE(WaitUntil([&] { return target->FieldText(QStringLiteral("password")) == QStringLiteral("s3cret!"); }))
        << target->Lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(target->FieldText(QStringLiteral("user")), QStringLiteral("alice"));

    ExpectHotKeysWork(*target);
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

TEST_F(SilentAccessibility, AutomaticLoginArrivesAndTheProgramStaysResponsive) {
    CTestDatabase db;
    AppLogin login = ToolkitLogin(Toolkit::kTkSilentAccessibility, -1);
    login.flags = kAutomaticLogin | kNoPasswordFieldCheck;
    db.AddAppLogin(login);
    Prepare(db);
    StartQuillock();
    auto target = StartTarget(QStringLiteral("silent.txt"), Toolkit::kTkSilentAccessibility);
    Activate(target->Window());
    EXPECT_TRUE(WaitUntil([&] { return target->FieldText(QStringLiteral("password")) == QStringLiteral("s3cret!"); }))
        << target->Lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(target->FieldText(QStringLiteral("user")), QStringLiteral("alice"));

    ExpectHotKeysWork(*target);
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
