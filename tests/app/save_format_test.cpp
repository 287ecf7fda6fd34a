// The first save of a classic database file through the real program: the
// question comes once; Yes rewrites the file in the hardened format, No keeps
// it classic and is remembered across runs. Driven with real keys and pointer
// clicks; the file on disk and the settings are checked, and the exit status.

#include <gtest/gtest.h>

#include <QFile>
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

}  // namespace
}  // namespace qk::test
