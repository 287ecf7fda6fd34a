// A file of a few bytes that claims 65,535 folders and 65,535 logins (the
// bytes it lacks read as zero, so every one of them loads, empty), opened by
// the real program: the Applications tab and a row chosen with the pointer,
// the program still answering, and the exit message ending it with 0.

#include <QFileInfo>
#include <gtest/gtest.h>

#include "AccessibleTree.h"
#include "AppHarness.h"
#include "TestDatabase.h"
#include "database/EntryKinds.h"
#include "stream/PwdStream.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

std::vector<uint8_t> ClaimingStream() {
    CPwdStream s;
    s.WriteU16(0xFFFF);  // application folders
    s.WriteU16(0);       // the first one: no name,
    s.WriteU16(uint16_t(qk::kKindApp));
    s.WriteU16(0);  // no flags, no second text,
    s.WriteU16(0);
    s.WriteU16(0xFFFF);  // and as many logins; the stream ends here
    return {s.Buffer(), s.Buffer() + s.Size()};
}

TEST(HostileFile, ManyClaimedRowsKeepTheProgramResponsive) {
    CTestFolders folders;
    const QString database = folders.Root() + QStringLiteral("/Claims.pwd");
    ASSERT_TRUE(SaveStreamFile(database, ClaimingStream()));
    EXPECT_LT(QFileInfo(database).size(), 100);
    OpenAtStart(folders, database);

    CQuillockRun app(folders);
    ASSERT_TRUE(WaitUntil([&] { return folders.SharedAreaReady(); }, 120s)) << app.ErrorOutput().toStdString();
    CQuillockRun second(folders);  // shows the main window
    ASSERT_EQ(second.WaitExit(120s), 0);

    CAccessibleTree tree;
    const auto read = [&] { return !(tree = CAccessibleTree::Read(app.Pid())).Empty(); };
    ASSERT_TRUE(WaitUntil(
        [&] { return read() && tree.Find(QStringLiteral("page tab"), QStringLiteral("Applications")); }, 120s))
        << tree.Dump();
    ClickNode(*tree.Find(QStringLiteral("page tab"), QStringLiteral("Applications")));
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (!read() || !tree.Find(QStringLiteral("page tab list"), QStringLiteral("Applications")) ||
                !tree.Find(QStringLiteral("table cell")))
                return false;
            for (const AccessibleNode& label : tree.All(QStringLiteral("label")))
                if (label.name.startsWith(QStringLiteral("Entries: 65535 of 65535,"))) return true;
            return false;
        },
        120s))
        << tree.Dump();
    ClickNode(*tree.Find(QStringLiteral("table cell")));
    EXPECT_TRUE(WaitUntil(
        [&] {
            if (!read()) return false;
            for (const AccessibleNode& cell : tree.All(QStringLiteral("table cell")))
                if (cell.selected) return true;
            return false;
        },
        120s))
        << tree.Dump();

    CQuillockRun quit(folders, {QStringLiteral("/u")});
    EXPECT_EQ(quit.WaitExit(120s), 4);  // it has ended
    EXPECT_EQ(app.WaitExit(120s), 0) << app.ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
