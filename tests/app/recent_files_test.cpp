// The recent-file list in the File menu of the real program: the database
// opened at start comes first, another one chosen from the list opens and
// moves up, a file that is gone is taken off the list with a message.

#include <QFile>
#include <gtest/gtest.h>

#include "Accessible.h"
#include "AppHarness.h"
#include "TestDatabase.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

// Runs the program on a prepared recent-file list and follows one list through three orders. The
// database opened at start goes to the front, choosing the second item swaps the first two, and
// choosing the missing file drops it. Each step builds on the order left by the one before, so the
// steps can't be rearranged. The program is driven through its menus, while the results are read
// from the stored setting and the window title.
TEST(RecentFiles, OpenFromTheListAndAFileThatIsGone) {
    CTestFolders folders;
    const QString first = folders.Root() + QStringLiteral("/First.pwd");
    const QString second = folders.Root() + QStringLiteral("/Second.pwd");
    const QString gone = folders.Root() + QStringLiteral("/Gone.pwd");
    // Only two of the three paths get a file; the third stays a bare name in the list, which makes
    // it the missing one.
    for (const QString& path : {first, second}) {
        CTestDatabase db;
        db.AddNote("Note", "text");
        ASSERT_TRUE(db.Save(path));
    }
    OpenAtStart(folders, first);
    // Written before the program starts, and without the first path: that path can only get into
    // the list by being opened.
    SetSetting(folders, "RecentFiles", (second + QLatin1Char('\n') + gone).toStdString());
    CQuillockRun app(folders);
    ASSERT_TRUE(WaitUntil([&] {
        return WindowTitle(QString::number(folders.SharedAreaWindow())).contains(QStringLiteral("First.pwd"));
    })) << app.ErrorOutput().toStdString();
    // The running program handles this second start, which exits with 0; the menu clicks below go
    // to the first process.
    CQuillockRun show(folders);
    ASSERT_EQ(show.WaitExit(), 0);
    const qint64 pid = app.Pid();
    // Reads the setting afresh at each call, so it can be polled; a missing setting gives an empty
    // string.
    const auto recent = [&] {
        const auto value = GetSetting(folders, "RecentFiles");
        return value ? QString::fromUtf8(reinterpret_cast<const char*>(value->data())).trimmed() : QString();
    };
    EXPECT_TRUE(WaitUntil([&] { return recent() == first + QLatin1Char('\n') + second + QLatin1Char('\n') + gone; }))
        << recent().toStdString();

    ASSERT_TRUE(Click(pid, QStringLiteral("menu item"), QStringLiteral("File"))) << AccessibleDump(pid).toStdString();
    // An item's text is its position and its path, so the number depends on the order just
    // checked.
    ASSERT_TRUE(Click(pid, QStringLiteral("menu item"), QStringLiteral("2 ") + second))
        << AccessibleDump(pid).toStdString();
    EXPECT_TRUE(WaitUntil([&] {
        return WindowTitle(QString::number(folders.SharedAreaWindow())).contains(QStringLiteral("Second.pwd"));
    }));
    EXPECT_TRUE(WaitUntil([&] { return recent() == second + QLatin1Char('\n') + first + QLatin1Char('\n') + gone; }))
        << recent().toStdString();

    ASSERT_TRUE(Click(pid, QStringLiteral("menu item"), QStringLiteral("File")));
    // Still number 3: the swap changed only the first two places.
    ASSERT_TRUE(Click(pid, QStringLiteral("menu item"), QStringLiteral("3 ") + gone))
        << AccessibleDump(pid).toStdString();
    const QString message =
        QStringLiteral("The database \"%1\" no longer exists.\nIt is removed from the list of recent files.").arg(gone);
    ASSERT_TRUE(WaitAccessible(pid, QStringLiteral("label"), message)) << AccessibleDump(pid).toStdString();
    ASSERT_TRUE(Click(pid, QStringLiteral("push button"), QStringLiteral("OK")));
    EXPECT_TRUE(WaitUntil([&] { return recent() == second + QLatin1Char('\n') + first; })) << recent().toStdString();
    EXPECT_TRUE(WindowTitle(QString::number(folders.SharedAreaWindow())).contains(QStringLiteral("Second.pwd")))
        << "the open database stays";

    // The start with /u ends the running program and itself returns 4; the program's own exit
    // status is checked after it.
    CQuillockRun quit(folders, {QStringLiteral("/u")});
    EXPECT_EQ(quit.WaitExit(), 4);
    EXPECT_EQ(app.WaitExit(), 0) << app.ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
