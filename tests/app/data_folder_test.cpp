// The user's data folder: a first start with an empty home creates nothing
// but ~/.local/share/Quillock, owner-only, and the default database is looked
// for there, not in the program's folder.

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "AppHarness.h"
#include "TestDatabase.h"

namespace qk::test {
namespace {

TEST(DataFolder, FirstStartWithAnEmptyHomeCreatesOnlyTheDataFolder) {
    CTestFolders folders;
    const QString home = folders.Root() + QStringLiteral("/home");
    ASSERT_TRUE(QDir().mkpath(home));
    // An empty XDG_DATA_HOME is no folder: the data go to HOME's ~/.local/share.
    CQuillockRun app(folders, {}, CQuillockRun::BinFolder(),
                     {QStringLiteral("HOME=") + home, QStringLiteral("XDG_DATA_HOME=")});
    ASSERT_TRUE(WaitUntil([&] { return folders.SharedAreaReady(); })) << app.ErrorOutput().toStdString();
    CQuillockRun quit(folders, {QStringLiteral("/u")});
    EXPECT_EQ(quit.WaitExit(), 4);
    EXPECT_EQ(app.WaitExit(), 0) << app.ErrorOutput().toStdString();

    QStringList made;
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) made << QDir(home).relativeFilePath(it.next());
    made.sort();
    EXPECT_EQ(made, (QStringList{QStringLiteral(".local"), QStringLiteral(".local/share"),
                                 QStringLiteral(".local/share/Quillock")}));
    const QFileInfo data(home + QStringLiteral("/.local/share/Quillock"));
    EXPECT_TRUE(data.isDir());
    EXPECT_EQ(data.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeGroup |
                                    QFileDevice::ExeOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions{})
        << "the folder is owner-only";
}

}  // namespace
}  // namespace qk::test

#include "Accessible.h"

namespace qk::test {
namespace {

TEST(CardStorage, OldSettingsNamingTheCardAreToldOnceAndUseTheFile) {
    CTestFolders folders;
    SetSetting(folders, "StorageDev", 2u);
    const QString note = QStringLiteral(
        "Your settings name a smart card as the storage of the database. Smart cards are not supported: the "
        "database is kept in a file, as it is from now on.");
    {
        CQuillockRun app(folders);
        ASSERT_TRUE(WaitAccessible(app.Pid(), QStringLiteral("label"), note, std::chrono::seconds(20)))
            << AccessibleDump(app.Pid()).toStdString();
        ASSERT_TRUE(Click(app.Pid(), QStringLiteral("push button"), QStringLiteral("OK")));
        const auto device = GetSetting(folders, "StorageDev");
        ASSERT_TRUE(device);
        EXPECT_EQ((*device)[0], 1) << "the file from now on";
        CQuillockRun quit(folders, {QStringLiteral("/u")});
        EXPECT_EQ(quit.WaitExit(), 4);
        EXPECT_EQ(app.WaitExit(), 0) << app.ErrorOutput().toStdString();
    }
    // The next start says nothing: its tray icon comes up with no window beside it.
    CQuillockRun again(folders);
    ASSERT_TRUE(WaitUntil([&] { return folders.SharedAreaReady(); }));
    ASSERT_TRUE(WaitUntil([&] { return !TrayIconWindow(again.Pid()).isEmpty(); }));
    CQuillockRun show(folders);  // a round trip through the event loop that would have shown the note
    EXPECT_EQ(show.WaitExit(), 0);
    EXPECT_FALSE(FindAccessible(again.Pid(), QStringLiteral("label"), note));
    CQuillockRun quit(folders, {QStringLiteral("/u")});
    EXPECT_EQ(quit.WaitExit(), 4);
    EXPECT_EQ(again.WaitExit(), 0) << again.ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
