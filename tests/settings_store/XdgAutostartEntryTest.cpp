/*
 * Tests the desktop entry that starts the program at login. TempConfigHome redirects the autostart
 * folder, so entries are written to and removed from a temporary place. SetOn creates or deletes
 * the file, IsOn reports the result, and the tests read the file itself to check its lines and the
 * quoting of the program path.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "TempConfigHome.h"
#include "settings/XdgAutostartEntry.h"

namespace qk {

namespace {

TEST(XdgAutostart, OnOffAndMissing) {
    TempConfigHome home;
    CXdgAutostartEntry entry(QStringLiteral("/opt/Quillock/Quillock"));
    EXPECT_EQ(CXdgAutostartEntry::EntryPath(), home.Path("autostart/Quillock.desktop"));

    EXPECT_FALSE(entry.IsOn());
    EXPECT_TRUE(entry.SetOn(false));  // removing a missing entry succeeds
    ASSERT_TRUE(entry.SetOn(true));
    EXPECT_TRUE(entry.IsOn());
    QFile file(CXdgAutostartEntry::EntryPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nType=Application\n")));
    // The newlines on both sides make this match a whole line, so extra arguments after the path
    // would fail it.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/Quillock/Quillock\"\n")));

    ASSERT_TRUE(entry.SetOn(true));  // writing again replaces it
    EXPECT_TRUE(entry.SetOn(false));
    EXPECT_FALSE(entry.IsOn());
    EXPECT_FALSE(QFile::exists(CXdgAutostartEntry::EntryPath()));
}

TEST(XdgAutostart, DefaultProgramIsTheRunningOne) {
    TempConfigHome home;
    CXdgAutostartEntry entry;
    ASSERT_TRUE(entry.SetOn(true));
    QFile file(CXdgAutostartEntry::EntryPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // On Linux this link names the running executable, which here is the test program.
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(CXdgAutostartEntry::QuoteExecArgument(self)));
}

// Two layers of escaping add up. Quoting turns $ into \$, and the string rules of desktop files
// then double the backslash, giving \\$. A percent sign is doubled because a single one starts a
// field code.
TEST(XdgAutostart, ExecArgumentQuoting) {
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/opt/Quillock/Quillock", R"("/opt/Quillock/Quillock")"},
        {"/home/a b/Quillock", R"("/home/a b/Quillock")"},
        {"/x/\"q\"/$HOME/`id`", R"("/x/\\"q\\"/\\$HOME/\\`id\\`")"},
        {"/x\\y", R"("/x\\\\y")"},  // a literal backslash takes four in the file
        {"/100%/Quillock", R"("/100%%/Quillock")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CXdgAutostartEntry::QuoteExecArgument(QString::fromUtf8(c.path)).toStdString(), c.exec) << c.path;
}

TEST(XdgAutostart, AnUnwritableFolderFails) {
    TempConfigHome home;
    // A plain file takes the place of the autostart folder, so the entry has nowhere to go.
    QFile blocker(home.Path("autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CXdgAutostartEntry entry(QStringLiteral("/opt/Quillock/Quillock"));
    EXPECT_FALSE(entry.SetOn(true));
    EXPECT_FALSE(entry.IsOn());
}

}  // namespace

}  // namespace qk
