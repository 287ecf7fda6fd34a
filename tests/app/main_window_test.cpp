// The main window as a person meets it, read through the accessibility bus:
// its first size, the status bar's texts, named buttons with tooltips, the
// kind bar that follows the tab (also across a restart), the commands for a
// selected note, and the menu of the row under a right click.

#include <QFileInfo>
#include <gtest/gtest.h>

#include "AccessibleTree.h"
#include "AppHarness.h"
#include "TestDatabase.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

const QString kTab = QStringLiteral("page tab");
const QString kButton = QStringLiteral("push button");
const QString kLabel = QStringLiteral("label");
const QString kToolBar = QStringLiteral("tool bar");

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        m_database = m_folders.Root() + QStringLiteral("/Window.pwd");
        CTestDatabase db;
        AppLogin login;
        login.name = "Mail";
        login.userName = "ann";
        login.password = "pw";
        db.AddAppLogin(login);
        db.AddNote("Door code", "4711");
        db.AddNote("Wifi", "correct horse");
        ASSERT_TRUE(db.Save(m_database));
        OpenAtStart(m_folders, m_database);
    }
    void Start() {
        m_app = std::make_unique<CQuillockRun>(m_folders);
        ASSERT_TRUE(WaitUntil([&] {
            return m_folders.SharedAreaReady() && WindowPid(m_folders.SharedAreaWindow()) == m_app->Pid();
        })) << m_app->ErrorOutput().toStdString();
        CQuillockRun show(m_folders);
        ASSERT_EQ(show.WaitExit(), 0);
        ASSERT_TRUE(WaitUntil(
            [&] { return !(m_frame = VisibleWindows(m_app->Pid(), QStringLiteral("Window.pwd"))).isEmpty(); }));
    }
    void Quit() {
        CQuillockRun quit(m_folders, {QStringLiteral("/u")});
        EXPECT_EQ(quit.WaitExit(), 4);
        EXPECT_EQ(m_app->WaitExit(), 0) << m_app->ErrorOutput().toStdString();
    }
    CAccessibleTree Tree() const { return CAccessibleTree::Read(m_app->Pid()); }
    // Waits until `check` holds for the tree read then; the last tree read stays in m_tree.
    bool WaitForTree(const std::function<bool(const CAccessibleTree&)>& check) {
        return WaitUntil([&] { return check(m_tree = Tree()); });
    }
    void Click(const QString& role, const QString& name) {
        ASSERT_TRUE(WaitForTree([&](const CAccessibleTree& t) { return t.Find(role, name); }))
            << name.toStdString() << "\n"
            << m_tree.Dump();
        ClickNode(*m_tree.Find(role, name));
    }
    // The names of the kind bars showing now.
    QStringList KindBarsShowing(const CAccessibleTree& tree) const {
        QStringList names;
        for (const AccessibleNode& bar : tree.All(kToolBar))
            if (bar.name != QStringLiteral("Tool bar") && bar.name != QStringLiteral("Search bar")) names << bar.name;
        return names;
    }
    static QString Clipboard() {
        return RunTool(QStringLiteral("python3"),
                       {QStringLiteral("-c"), QStringLiteral("import tkinter; r = tkinter.Tk(); r.withdraw(); "
                                                             "print(r.clipboard_get())")});
    }

    CTestFolders m_folders;
    QString m_database;
    std::unique_ptr<CQuillockRun> m_app;
    QStringList m_frame;
    CAccessibleTree m_tree;
};

TEST_F(MainWindow, FirstWindowFitsAndItsStatusBarTellsTheTruth) {
    Start();
    const WindowGeometry g = Geometry(m_frame.first());
    EXPECT_EQ(g.width, 680);
    EXPECT_EQ(g.height, 460);

    // Web is the first tab: none of its kind, three in all, and the size the file has.
    const QString counts = QStringLiteral("Entries: 0 of 3, file size: %1 bytes").arg(QFileInfo(m_database).size());
    EXPECT_TRUE(WaitForTree([&](const CAccessibleTree& t) {
        return t.Find(kLabel, QStringLiteral("Storage: File - open")) && t.Find(kLabel, counts);
    })) << counts.toStdString()
        << "\n"
        << m_tree.Dump();

    // Every button of the tool bar fits (no overflow) and says what it does.
    bool inToolBar = false;
    int toolBarDepth = 0, buttons = 0;
    for (const AccessibleNode& node : m_tree.Nodes()) {
        if (node.role == kToolBar) {
            inToolBar = node.name == QStringLiteral("Tool bar");
            toolBarDepth = node.depth;
            continue;
        }
        if (!inToolBar || node.depth <= toolBarDepth) {
            inToolBar = false;
            continue;
        }
        if (node.role != kButton && node.role != QStringLiteral("check box")) continue;
        if (node.role == QStringLiteral("check box") && node.name.isEmpty()) continue;  // the bar's own grip
        ++buttons;
        EXPECT_TRUE(node.showing) << node.name.toStdString();
        EXPECT_FALSE(node.name.isEmpty()) << "a button without a name at " << node.x << "," << node.y;
        EXPECT_FALSE(node.description.isEmpty()) << node.name.toStdString() << " has no tooltip";
    }
    EXPECT_GE(buttons, 6) << m_tree.Dump();
    Quit();
}

TEST_F(MainWindow, KindBarFollowsTheTabAlsoAfterARestart) {
    Start();
    Click(kTab, QStringLiteral("Notes"));
    EXPECT_TRUE(WaitForTree([&](const CAccessibleTree& t) { return KindBarsShowing(t) == QStringList{"Notes"}; }))
        << KindBarsShowing(m_tree).join(',').toStdString();
    Quit();

    // The layout saved at exit comes back; the bar still follows the tab.
    Start();
    Click(kTab, QStringLiteral("Applications"));
    EXPECT_TRUE(WaitForTree([&](const CAccessibleTree& t) {
        return KindBarsShowing(t) == QStringList{"Application logins"};
    })) << KindBarsShowing(m_tree).join(',').toStdString();
    Click(kTab, QStringLiteral("Recent"));
    EXPECT_TRUE(WaitForTree([&](const CAccessibleTree& t) {
        return KindBarsShowing(t) == QStringList{"Recently used"};
    })) << KindBarsShowing(m_tree).join(',').toStdString();
    // Each of its buttons says what it does.
    for (const AccessibleNode& node : m_tree.All(kButton))
        if (node.y >= m_tree.Find(kToolBar, QStringLiteral("Recently used"))->y &&
            node.y < m_tree.Find(kToolBar, QStringLiteral("Recently used"))->y + 40) {
            EXPECT_FALSE(node.name.isEmpty()) << "a button without a name at " << node.x << "," << node.y;
            EXPECT_FALSE(node.description.isEmpty()) << node.name.toStdString();
        }
    Quit();
}

TEST_F(MainWindow, ASelectedNoteHasItsCommands) {
    Start();
    Click(kTab, QStringLiteral("Notes"));
    Click(QStringLiteral("table cell"), QStringLiteral("Door code"));
    // Properties in the notes bar becomes usable at once.
    EXPECT_TRUE(WaitForTree([&](const CAccessibleTree& t) {
        for (const AccessibleNode& node : t.All(kButton))
            if (node.name == QStringLiteral("Properties") && node.enabled) return true;
        return false;
    })) << m_tree.Dump();

    // Copy user name on a note copies its text.
    Click(QStringLiteral("menu item"), QStringLiteral("Edit"));
    Click(QStringLiteral("menu item"), QStringLiteral("Copy user name"));
    EXPECT_TRUE(WaitUntil([&] { return Clipboard() == QStringLiteral("4711"); })) << Clipboard().toStdString();
    Quit();
}

// Qt leaves popup menus out of the accessibility tree (a screen reader meets
// them through their focus events), so the row's menu is found on screen and
// known by what its item does.
TEST_F(MainWindow, ARightClickOnARowOpensTheMenuOfThatRow) {
    Start();
    Click(kTab, QStringLiteral("Notes"));
    Click(QStringLiteral("table cell"), QStringLiteral("Door code"));
    for (const auto& [row, text] : {std::pair{QStringLiteral("Wifi"), QStringLiteral("correct horse")},
                                    std::pair{QStringLiteral("Door code"), QStringLiteral("4711")}}) {
        ASSERT_TRUE(WaitForTree([&](const CAccessibleTree& t) { return t.Find(QStringLiteral("table cell"), row); }));
        const AccessibleNode cell = *m_tree.Find(QStringLiteral("table cell"), row);
        const int x = cell.x + cell.width / 2, y = cell.y + cell.height / 2;
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x), QString::number(y)});
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("3")});
        QString menu;
        ASSERT_TRUE(WaitUntil([&] { return !(menu = PopupMenuWindow(m_app->Pid())).isEmpty(); })) << row.toStdString();
        // It opens where the pointer is.
        const WindowGeometry g = Geometry(menu);
        EXPECT_LE(std::abs(g.x - x) + std::abs(g.y - y), 8) << g.x << "," << g.y << " for " << x << "," << y;
        // "Copy user name" by its mnemonic: a note's text goes to the clipboard.
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("y")});
        EXPECT_TRUE(WaitUntil([&] { return Clipboard() == text; }))
            << row.toStdString() << ": " << Clipboard().toStdString();
        EXPECT_TRUE(WaitUntil([&] { return PopupMenuWindow(m_app->Pid()).isEmpty(); }));
    }
    Quit();
}

}  // namespace
}  // namespace qk::test
