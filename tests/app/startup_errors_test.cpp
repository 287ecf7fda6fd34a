// A missing library ends the start with its error: the program is copied
// into a folder of its own without that one library.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "AccessibleTree.h"
#include "AppHarness.h"
#include "TestDatabase.h"
#include "common/resource_strings.h"
#include "rsc/string_ids.h"
#include "rsc/string_table.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

struct MissingLibrary {
    const char* file;
    const char* message;  // in the error output and the message box
    int exitCode;
};

class StartupErrors : public ::testing::TestWithParam<MissingLibrary> {};

// A copy of the program folder without `missing`.
QString CopyProgramWithout(const CTestFolders& folders, const QString& missing) {
    const QString target = folders.Root() + QStringLiteral("/bin");
    QDir().mkpath(target);
    const QDir source(CQuillockRun::BinFolder());
    for (const QString& name : {QStringLiteral("Quillock"), QStringLiteral("libQkoRscEN.so"),
                                QStringLiteral("libhookmod.so"), QStringLiteral("libwinexe.so")}) {
        if (name != missing) QFile::copy(source.filePath(name), target + QLatin1Char('/') + name);
    }
    return target;
}

TEST_P(StartupErrors, ReportsTheStepAndEnds) {
    const MissingLibrary& c = GetParam();
    CTestFolders folders;
    CQuillockRun run(folders, {}, CopyProgramWithout(folders, QString::fromLatin1(c.file)));
    ASSERT_TRUE(WaitUntil([&] { return run.ErrorOutput().contains(QString::fromLatin1(c.message)); }))
        << run.ErrorOutput().toStdString();
    // The message box waits for the user; OK ends the program.
    QStringList boxes;
    ASSERT_TRUE(WaitUntil([&] { return !(boxes = VisibleWindows(run.Pid())).isEmpty(); }));
    PressKeysIn(boxes.first(), QStringLiteral("Return"));
    EXPECT_EQ(run.WaitExit(10s), c.exitCode);
    EXPECT_FALSE(folders.SharedAreaReady());
}

INSTANTIATE_TEST_SUITE_P(Libraries, StartupErrors,
                         ::testing::Values(MissingLibrary{"libhookmod.so", "Error Code #-9", 0},
                                           MissingLibrary{"libwinexe.so", "Error Code #-7", 0},
                                           MissingLibrary{"libQkoRscEN.so", "Error loading resource", 1}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             return name.substr(3, name.find('.') - 3);
                         });

// The database to open at start is a FIFO (nothing ever writes to it) or a
// folder: the program does not hang in the open, says it is no database,
// and goes on running until told to end.
TEST(StartupDatabase, AFifoOrFolderInPlaceOfTheDatabaseIsRefusedAndTheProgramRuns) {
    for (const char* kind : {"fifo", "folder"}) {
        CTestFolders folders;
        const QString path = folders.Root() + QStringLiteral("/Default.pwd");
        const QByteArray name = path.toLocal8Bit();
        ASSERT_EQ(std::string(kind) == "fifo" ? ::mkfifo(name.constData(), 0600) : ::mkdir(name.constData(), 0700), 0);
        OpenAtStart(folders, path);
        CQuillockRun run(folders);
        QStringList boxes;
        ASSERT_TRUE(WaitUntil([&] { return !(boxes = VisibleWindows(run.Pid())).isEmpty(); }, 60s)) << kind;
        // The box says the file is no database (message 1274).
        qk::SetResourceStrings(&qk::rsc::LinkedStrings());
        const QString notDatabase = QString::fromStdString(qk::LoadString(qk::ids::kMsgNotDatabaseFile));
        EXPECT_TRUE(WaitUntil(
            [&] {
                for (const AccessibleNode& label : CAccessibleTree::Read(run.Pid()).All(QStringLiteral("label")))
                    if (label.name.contains(notDatabase)) return true;
                return false;
            },
            30s))
            << kind << CAccessibleTree::Read(run.Pid()).Dump();
        PressKeysIn(boxes.first(), QStringLiteral("Return"));
        ASSERT_TRUE(WaitUntil([&] { return folders.SharedAreaReady(); }, 60s)) << kind;
        CQuillockRun quit(folders, {QStringLiteral("/u")});
        quit.WaitExit(60s);
        EXPECT_EQ(run.WaitExit(60s), 0) << kind << run.ErrorOutput().toStdString();
    }
}

// --help prints the usage and ends at once, without a window or a running instance.
TEST(CommandLine, HelpPrintsTheUsageAndEnds) {
    CTestFolders folders;
    QProcess program;
    program.setProcessEnvironment(folders.Environment());
    program.start(CQuillockRun::BinFolder() + QStringLiteral("/Quillock"), {QStringLiteral("--help")});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith(QStringLiteral("usage: Quillock"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("/u"))) << out.toStdString();
    EXPECT_FALSE(folders.SharedAreaReady());
}

// On a desktop without a tray host there is no icon to find the program by:
// its window shows at start. (Runs only in a session started without one.)
TEST(NoTray, MainWindowShowsAtStart) {
    if (qEnvironmentVariableIsEmpty("QK_SESSION_NO_TRAY"))
        GTEST_SKIP() << "needs a session without a tray host (test_app_no_tray)";
    CTestFolders folders;
    CQuillockRun app(folders);
    EXPECT_TRUE(WaitUntil([&] { return !VisibleWindows(app.Pid(), QStringLiteral("Quillock")).isEmpty(); }))
        << app.ErrorOutput().toStdString();
    CQuillockRun quit(folders, {QStringLiteral("/u")});
    EXPECT_EQ(quit.WaitExit(), 4);
    EXPECT_EQ(app.WaitExit(), 0);
}

}  // namespace
}  // namespace qk::test
