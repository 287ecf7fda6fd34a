// Every way out of the program, from every tab of the main window, ends it
// cleanly (exit status 0, no crash while the window is torn down), and the
// process never leaves a core file behind.

#include <QFile>
#include <gtest/gtest.h>

#include "AccessibleTree.h"
#include "AppHarness.h"
#include "TestDatabase.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

// Each case starts the program on a small database, starts it again so that the main window shows,
// clicks one tab and then leaves in one of three ways. The switch in the test only triggers the
// exit; the status of the first process is checked once, after it. The accessibility tree is read
// anew after each step, because the next click needs the nodes that step brought up.
enum class Way { Uninstall, FileExit, TrayExit };

struct ExitCase {
    const char* tab;
    Way way;
};

// The enum value indexes the array, so both must keep the same order: {"Notes", Way::TrayExit}
// gives "Notes_TrayExit". GoogleTest accepts only letters, digits and underscores here, and each
// name must be unique.
std::string CaseName(const ::testing::TestParamInfo<ExitCase>& info) {
    static const char* ways[] = {"SlashU", "FileExit", "TrayExit"};
    return std::string(info.param.tab) + "_" + ways[int(info.param.way)];
}

// "Max core file size   0   0   bytes" in /proc/PID/limits.
bool CoreLimitZero(qint64 pid) {
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly)) return false;
    // Once simplified, the line splits into Max, core, file, size, 0, 0, bytes, so mid(4, 2) takes
    // the soft and the hard limit. "unlimited" in either place gives false.
    for (const QByteArray& line : limits.readAll().split('\n'))
        if (line.startsWith("Max core file size"))
            return line.simplified().split(' ').mid(4, 2) == QList<QByteArray>{"0", "0"};
    return false;
}

class Exit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(Exit, EndsWithStatusZero) {
    CTestFolders folders;
    const QString database = folders.Root() + QStringLiteral("/Exit.pwd");
    CTestDatabase db;
    AppLogin login;
    login.name = "Mail";
    login.userName = "ann";
    login.password = "pw";
    db.AddAppLogin(login);
    db.AddNote("Door code", "4711");
    ASSERT_TRUE(db.Save(database));
    OpenAtStart(folders, database);

    CQuillockRun app(folders);
    ASSERT_TRUE(WaitUntil([&] { return folders.SharedAreaReady(); })) << app.ErrorOutput().toStdString();
    EXPECT_TRUE(CoreLimitZero(app.Pid()));
    // A second start on the same folders ends by itself with 0, while the window awaited next
    // belongs to the first process.
    CQuillockRun show(folders);
    ASSERT_EQ(show.WaitExit(), 0);
    QStringList windows;
    ASSERT_TRUE(
        WaitUntil([&] { return !(windows = VisibleWindows(app.Pid(), QStringLiteral("Exit.pwd"))).isEmpty(); }));

    // The tab, chosen with the pointer as a person would.
    const QString tab = QString::fromLatin1(GetParam().tab);
    CAccessibleTree tree;
    // Each poll replaces the tree, so on success it holds the very snapshot with the tab, and the
    // Find below can be dereferenced.
    ASSERT_TRUE(WaitUntil([&] {
        return (tree = CAccessibleTree::Read(app.Pid())).Find(QStringLiteral("page tab"), tab);
    })) << tree.Dump();
    ClickNode(*tree.Find(QStringLiteral("page tab"), tab));
    // The tab strip is named after its current tab.
    ASSERT_TRUE(WaitUntil([&] {
        return (tree = CAccessibleTree::Read(app.Pid())).Find(QStringLiteral("page tab list"), tab);
    })) << tree.Dump();

    switch (GetParam().way) {
    // The /u process ends with its own status 4; the 0 expected below is that of the running
    // program. The braces keep its variable out of the later cases.
    case Way::Uninstall: {
        CQuillockRun quit(folders, {QStringLiteral("/u")});
        EXPECT_EQ(quit.WaitExit(), 4);
        break;
    }
    case Way::FileExit:
        ClickNode(*tree.Find(QStringLiteral("menu item"), QStringLiteral("File")));
        ASSERT_TRUE(WaitUntil([&] {
            return (tree = CAccessibleTree::Read(app.Pid())).Find(QStringLiteral("menu item"), QStringLiteral("Exit"));
        })) << tree.Dump();
        ClickNode(*tree.Find(QStringLiteral("menu item"), QStringLiteral("Exit")));
        break;
    case Way::TrayExit: {
        QString icon;
        ASSERT_TRUE(WaitUntil([&] { return !(icon = TrayIconWindow(app.Pid())).isEmpty(); }));
        ClickWindowCentre(icon, 3);
        // The key goes to whatever has the keyboard, so the menu must be up before x is sent.
        ASSERT_TRUE(WaitUntil([&] { return !PopupMenuWindow(app.Pid()).isEmpty(); }));
        // E&xit by its mnemonic: the item below it (the login tree) moves with the entries.
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("x")});
        break;
    }
    }
    EXPECT_EQ(app.WaitExit(), 0) << app.ErrorOutput().toStdString();
}

// Four tabs times three ways make twelve cases. The tab text is both the accessible name searched
// for and part of the test name.
INSTANTIATE_TEST_SUITE_P(EveryTab, Exit,
                         ::testing::Values(ExitCase{"Web", Way::Uninstall}, ExitCase{"Web", Way::FileExit},
                                           ExitCase{"Web", Way::TrayExit}, ExitCase{"Applications", Way::Uninstall},
                                           ExitCase{"Applications", Way::FileExit},
                                           ExitCase{"Applications", Way::TrayExit}, ExitCase{"Notes", Way::Uninstall},
                                           ExitCase{"Notes", Way::FileExit}, ExitCase{"Notes", Way::TrayExit},
                                           ExitCase{"Recent", Way::Uninstall}, ExitCase{"Recent", Way::FileExit},
                                           ExitCase{"Recent", Way::TrayExit}),
                         CaseName);

}  // namespace
}  // namespace qk::test
