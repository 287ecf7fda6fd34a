// Show chosen entry: the login last chosen in the login list (Alt+Z) is shown
// in the main window, its tab in front and its row selected.

#include "AccessibleTree.h"
#include "InputFixture.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

class ChosenEntry : public CInputTest {};

bool Selected(const CAccessibleTree& tree, const QString& role, const QString& name) {
    const AccessibleNode* node = tree.Find(role, name);
    return node && node->selected;
}

TEST_F(ChosenEntry, ShowChosenEntrySelectsTheLoginLastChosenInTheList) {
    CTestDatabase db;
    AppLogin first = ToolkitLogin(Toolkit::kQt, -1);
    first.name = "First login";
    AppLogin second = first;
    second.name = "Second login";
    second.userName = "bob";
    db.AddAppLogin(first);
    db.AddAppLogin(second);
    Prepare(db);
    StartQuillock();
    auto target = StartTarget(QStringLiteral("chosen.txt"), Toolkit::kQt);
    Activate(target->Window());
    const QString list = OpenLoginList();
    ASSERT_FALSE(list.isEmpty());
    Activate(list);
    // The kind's heading, its first login, its second; Enter is OK.
    Keys(QStringLiteral("Home"));
    Keys(QStringLiteral("Down"));
    Keys(QStringLiteral("Down"));
    Keys(QStringLiteral("Return"));
    ASSERT_TRUE(WaitUntil([&] { return !target->FieldText(QStringLiteral("password")).isEmpty(); }))
        << target->Lines().join(QLatin1Char('\n')).toStdString();
    // Whichever the list showed second is the chosen one.
    const QString chosen = target->FieldText(QStringLiteral("user")) == QStringLiteral("bob")
                               ? QStringLiteral("Second login")
                               : QStringLiteral("First login");
    const QString other =
        chosen == QStringLiteral("First login") ? QStringLiteral("Second login") : QStringLiteral("First login");

    // The main window, on the recent tab, whose bar has the command.
    CQuillockRun show(m_folders);
    ASSERT_EQ(show.WaitExit(), 0);
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(m_app->Pid()).contains(MainWindow()); }));
    CAccessibleTree tree;
    const auto click = [&](const QString& role, const QString& name) {
        ASSERT_TRUE(WaitUntil([&] { return (tree = CAccessibleTree::Read(m_app->Pid())).Find(role, name); }))
            << name.toStdString() << "\n"
            << tree.Dump();
        ClickNode(*tree.Find(role, name));
    };
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("page tab"), QStringLiteral("Recent")));
    // The tab list is named after the tab in front.
    ASSERT_TRUE(WaitUntil([&] {
        return (tree = CAccessibleTree::Read(m_app->Pid()))
            .Find(QStringLiteral("page tab list"), QStringLiteral("Recent"));
    })) << tree.Dump();
    ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("push button"), QStringLiteral("Show chosen entry")));

    EXPECT_TRUE(WaitUntil([&] {
        tree = CAccessibleTree::Read(m_app->Pid());
        return tree.Find(QStringLiteral("page tab list"), QStringLiteral("Applications")) &&
               Selected(tree, QStringLiteral("table cell"), chosen);
    })) << chosen.toStdString()
        << "\n"
        << tree.Dump();
    EXPECT_FALSE(Selected(tree, QStringLiteral("table cell"), other));
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
