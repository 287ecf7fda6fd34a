// Logins typed through real X input into windows of three toolkits (Qt,
// GTK 3, Tk): the quick-slot hot key and the login list (Alt+Z) chosen from
// the keyboard, each followed by a clean exit.

#include "InputFixture.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

class ToolkitInput : public CInputTest, public ::testing::WithParamInterface<Toolkit> {};

TEST_P(ToolkitInput, QuickSlotTypesTheLoginAndTheProgramEndsCleanly)
{
    CTestDatabase db;
    db.AddAppLogin(ToolkitLogin(GetParam(), 0));
    Prepare(db);
    StartQuillock();
    // Into three windows of the program in turn, each new one coming to the
    // front (the GTK window's accessibility questions froze the program after
    // a few such showings).
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto target = StartTarget(QStringLiteral("slot%1.txt").arg(round), GetParam());
        Activate(target->Window());
        Keys(QStringLiteral("ctrl+shift+F1"));
        EXPECT_TRUE(WaitUntil([&] { return target->FieldText(QStringLiteral("password")) == QStringLiteral("s3cret!"); }))
            << target->Lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(target->FieldText(QStringLiteral("user")), QStringLiteral("alice"));
        EXPECT_EQ(target->Fills(QStringLiteral("password")), 1);
    }
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

TEST_P(ToolkitInput, LoginListChosenFromTheKeyboardTypesTheLogin)
{
    CTestDatabase db;
    db.AddAppLogin(ToolkitLogin(GetParam(), -1));
    Prepare(db);
    StartQuillock();
    auto target = StartTarget(QStringLiteral("list.txt"), GetParam());
    Activate(target->Window());
    Keys(QStringLiteral("alt+z"));
    QStringList windows;
    ASSERT_TRUE(WaitUntil([&] { return !(windows = VisibleWindows(m_app->Pid())).isEmpty(); }));
    Activate(windows.first());  // the list's own focus report reaches the program
    // The kind's heading, then its one login (whatever was preselected); Enter is OK.
    Keys(QStringLiteral("Home"));
    Keys(QStringLiteral("Down"));
    Keys(QStringLiteral("Return"));
    EXPECT_TRUE(WaitUntil([&] { return target->FieldText(QStringLiteral("password")) == QStringLiteral("s3cret!"); }))
        << target->Lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(target->FieldText(QStringLiteral("user")), QStringLiteral("alice"));
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Targets, ToolkitInput, ::testing::Values(Toolkit::kQt, Toolkit::kGtk, Toolkit::kTk),
                         [](const auto& info) { return std::string(ToolkitName(info.param)); });

}  // namespace
}  // namespace qk::test
