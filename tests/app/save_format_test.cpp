// The first save of a classic database file through the real program: the
// question comes once; Yes rewrites the file in the hardened format, No keeps
// it classic and is remembered across runs. Driven with real keys and pointer
// clicks; the file on disk and the settings are checked, and the exit status.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSettings>

#include "Accessible.h"
#include "AppHarness.h"
#include "TestDatabase.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

const QString kQuestion =
    QStringLiteral("This database uses the older, weaker key protection. Save it with the stronger one from now on?");

// "2.0" for a classic file, "3.0" for a hardened one (the header text's version).
QString FormatOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray start = file.read(35);
    return start.size() == 35 ? QString::fromLatin1(start.mid(31, 3)) : QString();
}

class SaveFormatRun {
public:
    SaveFormatRun(const CTestFolders& folders, const QString& name) : m_app(folders) {
        EXPECT_TRUE(WaitUntil([&] { return folders.SharedAreaReady(); }));
        CQuillockRun show(folders);  // a second start shows the first one's window
        EXPECT_EQ(show.WaitExit(), 0);
        QStringList windows;
        EXPECT_TRUE(WaitUntil([&] { return !(windows = VisibleWindows(m_app.Pid(), name)).isEmpty(); }));
        if (!windows.isEmpty()) m_frame = windows.first();
    }

    // Edit > New folder marks the database changed; then Ctrl+S saves it.
    void ChangeAndSave() {
        PressKeysIn(m_frame, QStringLiteral("alt+e"));
        PressKeysIn(m_frame, QStringLiteral("f"));
        WaitUntil([] { return false; }, 500ms);
        PressKeysIn(m_frame, QStringLiteral("Return"));
        ASSERT_TRUE(WaitUntil([&] { return WindowTitle(m_frame).contains(QLatin1Char('*')); }))
            << WindowTitle(m_frame).toStdString();
        PressKeysIn(m_frame, QStringLiteral("ctrl+s"));
    }
    bool Saved() {
        return WaitUntil([&] { return !WindowTitle(m_frame).contains(QLatin1Char('*')); });
    }
    qint64 Pid() const { return m_app.Pid(); }
    QString Title() const { return WindowTitle(m_frame); }
    int Quit(const CTestFolders& folders) {
        CQuillockRun quit(folders, {QStringLiteral("/u")});
        EXPECT_EQ(quit.WaitExit(), 4);
        return m_app.WaitExit();
    }

private:
    CQuillockRun m_app;
    QString m_frame;
};

TEST(SaveFormat, FirstSaveOfAClassicFileAsksAndANoIsRemembered) {
    CTestFolders folders;
    const QString database = folders.Root() + QStringLiteral("/Classic.pwd");
    CTestDatabase db;
    db.AddNote("First", "text");
    ASSERT_TRUE(db.Save(database, true));
    ASSERT_EQ(FormatOf(database), QStringLiteral("2.0"));
    OpenAtStart(folders, database);
    {
        SaveFormatRun run(folders, QStringLiteral("Classic.pwd"));
        run.ChangeAndSave();
        ASSERT_TRUE(WaitAccessible(run.Pid(), QStringLiteral("label"), kQuestion))
            << AccessibleDump(run.Pid()).toStdString();
        ASSERT_TRUE(Click(run.Pid(), QStringLiteral("push button"), QStringLiteral("No")));
        ASSERT_TRUE(run.Saved());
        EXPECT_EQ(FormatOf(database), QStringLiteral("2.0"));
        EXPECT_EQ(run.Quit(folders), 0);
    }
    // The next run saves the same file without asking.
    {
        SaveFormatRun run(folders, QStringLiteral("Classic.pwd"));
        run.ChangeAndSave();
        ASSERT_TRUE(run.Saved());
        EXPECT_FALSE(FindAccessible(run.Pid(), QStringLiteral("label"), kQuestion));
        EXPECT_EQ(FormatOf(database), QStringLiteral("2.0"));
        EXPECT_EQ(run.Quit(folders), 0);
    }
}

TEST(SaveFormat, YesRewritesTheFileHardenedAndItOpensAgain) {
    CTestFolders folders;
    const QString database = folders.Root() + QStringLiteral("/Convert.pwd");
    CTestDatabase db;
    db.AddNote("First", "text");
    ASSERT_TRUE(db.Save(database, true));
    OpenAtStart(folders, database);
    {
        SaveFormatRun run(folders, QStringLiteral("Convert.pwd"));
        run.ChangeAndSave();
        ASSERT_TRUE(Click(run.Pid(), QStringLiteral("push button"), QStringLiteral("Yes")))
            << AccessibleDump(run.Pid()).toStdString();
        ASSERT_TRUE(run.Saved());
        EXPECT_EQ(FormatOf(database), QStringLiteral("3.0"));
        EXPECT_EQ(run.Quit(folders), 0);
    }
    // Opened at the next start without a prompt (no master password), and saved hardened again.
    {
        SaveFormatRun run(folders, QStringLiteral("Convert.pwd"));
        run.ChangeAndSave();
        ASSERT_TRUE(run.Saved());
        EXPECT_EQ(FormatOf(database), QStringLiteral("3.0"));
        EXPECT_EQ(run.Quit(folders), 0);
    }
}

const QString kChangedOutside = QStringLiteral(
    "The database file was changed by another program after it was opened here. Save over it?\n"
    "Yes replaces it with this database, and the other program's changes are lost; No does not save.");

// quillock-cli on `database` (no master password); its exit status and output.
std::pair<int, QString> Cli(const CTestFolders& folders, const QStringList& args) {
    QProcess cli;
    cli.setProcessEnvironment(folders.Environment());
    cli.start(CQuillockRun::BinFolder() + QStringLiteral("/quillock-cli"), args + QStringList{"--password-stdin"});
    cli.write("\n");
    cli.closeWriteChannel();
    if (!cli.waitForFinished(60000)) return {-1, {}};
    return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput())};
}

// The program has the database open while quillock-cli adds a note to the file:
// the program's next save asks before it replaces that file. No keeps the
// note in the file and the program's changes unsaved; Yes saves over it.
TEST(SaveFormat, AFileChangedByQuillockCliMeanwhileIsNotSavedOverUnasked) {
    CTestFolders folders;
    const QString database = folders.Root() + QStringLiteral("/Shared.pwd");
    CTestDatabase db;
    db.AddNote("First", "text");
    ASSERT_TRUE(db.Save(database));
    OpenAtStart(folders, database);
    SaveFormatRun run(folders, QStringLiteral("Shared.pwd"));
    ASSERT_EQ(Cli(folders, {"add-note", database, "From the shell", "--text", "x"}).first, 0);

    run.ChangeAndSave();
    ASSERT_TRUE(WaitAccessible(run.Pid(), QStringLiteral("label"), kChangedOutside))
        << AccessibleDump(run.Pid()).toStdString();
    ASSERT_TRUE(Click(run.Pid(), QStringLiteral("push button"), QStringLiteral("No")));
    ASSERT_TRUE(WaitUntil([&] { return !FindAccessible(run.Pid(), QStringLiteral("label"), kChangedOutside); }));
    EXPECT_TRUE(run.Title().contains(QLatin1Char('*'))) << run.Title().toStdString();
    EXPECT_TRUE(Cli(folders, {"ls", database}).second.contains(QStringLiteral("From the shell")));

    PressKeysIn(VisibleWindows(run.Pid(), QStringLiteral("Shared.pwd")).value(0), QStringLiteral("ctrl+s"));
    ASSERT_TRUE(Click(run.Pid(), QStringLiteral("push button"), QStringLiteral("Yes")))
        << AccessibleDump(run.Pid()).toStdString();
    ASSERT_TRUE(run.Saved());
    const auto [status, listing] = Cli(folders, {"ls", database});
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(listing.contains(QStringLiteral("From the shell"))) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("First"))) << listing.toStdString();
    EXPECT_EQ(run.Quit(folders), 0);
}

}  // namespace
}  // namespace qk::test
