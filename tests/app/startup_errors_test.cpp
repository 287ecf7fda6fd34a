// A missing library ends the start with its error: the program is copied
// into a folder of its own without that one library.

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "AppHarness.h"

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
QString CopyProgramWithout(const CTestFolders& folders, const QString& missing)
{
    const QString target = folders.Root() + QStringLiteral("/bin");
    QDir().mkpath(target);
    const QDir source(CQuillockRun::BinFolder());
    for (const QString& name : {QStringLiteral("Quillock"), QStringLiteral("libQkoRscEN.so"),
                                QStringLiteral("libhookmod.so"), QStringLiteral("libwinexe.so")}) {
        if (name != missing)
            QFile::copy(source.filePath(name), target + QLatin1Char('/') + name);
    }
    return target;
}

TEST_P(StartupErrors, ReportsTheStepAndEnds)
{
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

}  // namespace
}  // namespace qk::test
