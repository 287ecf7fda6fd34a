// Logins typed through real X input into windows of three toolkits (Qt,
// GTK 3, Tk): the quick-slot hot key and the login list (Alt+Z) chosen from
// the keyboard and with the pointer, each followed by a clean exit.

#include "InputFixture.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

class ToolkitInput : public CInputTest, public ::testing::WithParamInterface<Toolkit> {};

TEST_P(ToolkitInput, QuickSlotTypesTheLoginAndTheProgramEndsCleanly) {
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
        EXPECT_TRUE(WaitUntil([&] {
            return target->FieldText(QStringLiteral("password")) == QStringLiteral("s3cret!");
        })) << target->Lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(target->FieldText(QStringLiteral("user")), QStringLiteral("alice"));
        EXPECT_EQ(target->Fills(QStringLiteral("password")), 1);
    }
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

TEST_P(ToolkitInput, LoginListChosenFromTheKeyboardTypesTheLogin) {
    CTestDatabase db;
    db.AddAppLogin(ToolkitLogin(GetParam(), -1));
    Prepare(db);
    StartQuillock();
    auto target = StartTarget(QStringLiteral("list.txt"), GetParam());
    Activate(target->Window());
    const QString list = OpenLoginList();
    ASSERT_FALSE(list.isEmpty());
    Activate(list);  // the list's own focus report reaches the program
    // The kind's heading, then its one login (whatever was preselected); Enter is OK.
    Keys(QStringLiteral("Home"));
    Keys(QStringLiteral("Down"));
    Keys(QStringLiteral("Return"));
    EXPECT_TRUE(WaitUntil([&] { return target->FieldText(QStringLiteral("password")) == QStringLiteral("s3cret!"); }))
        << target->Lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(target->FieldText(QStringLiteral("user")), QStringLiteral("alice"));
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

// The same with the pointer: the login double-clicked in the list.
TEST_P(ToolkitInput, LoginListChosenWithThePointerTypesTheLogin) {
    CTestDatabase db;
    const AppLogin login = ToolkitLogin(GetParam(), -1);
    db.AddAppLogin(login);
    Prepare(db);
    StartQuillock();
    auto target = StartTarget(QStringLiteral("list.txt"), GetParam());
    Activate(target->Window());
    const QString list = OpenLoginList();
    ASSERT_FALSE(list.isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return FocusHandled(m_folders.SharedAreaWindow(), list); }));
    // The login's row, then OK, found in the program's accessibility tree.
    // Both by their roles too: the list's row, not the main window's cell of
    // the same name (whose box, taken in its own window, would be clicked in the
    // list's), and no other object named OK.
    const std::pair<std::string, std::string> targets[] = {{login.name, "list item"}, {"OK", "push button"}};
    for (const auto& [name, role] : targets) {
        SCOPED_TRACE(name);
        QStringList box;
        ASSERT_TRUE(WaitUntil([&] {
            box =
                RunTool(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-B"),
                         qEnvironmentVariable("QK_SOURCE_DIR") + QStringLiteral("/tests/targets/accessible_extents.py"),
                         QString::number(m_app->Pid()), QString::fromStdString(name), QString::fromStdString(role)})
                    .split(QLatin1Char(' '), Qt::SkipEmptyParts);
            return box.size() == 4;
        })) << "not in the list's window";
        const WindowGeometry window = Geometry(list);
        const int x = window.x + box[0].toInt() + box[2].toInt() / 2;
        const int y = window.y + box[1].toInt() + box[3].toInt() / 2;
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                                            QStringLiteral("click"), QStringLiteral("1")});
        WaitUntil([] { return false; }, 200ms);
    }
    EXPECT_TRUE(WaitUntil([&] { return target->FieldText(QStringLiteral("password")) == QStringLiteral("s3cret!"); }))
        << target->Lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(target->FieldText(QStringLiteral("user")), QStringLiteral("alice"));
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Targets, ToolkitInput, ::testing::Values(Toolkit::kQt, Toolkit::kGtk, Toolkit::kTk),
                         [](const auto& info) { return std::string(ToolkitName(info.param)); });

}  // namespace
}  // namespace qk::test
