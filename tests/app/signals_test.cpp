// The program ended from outside (a logout's SIGTERM, Ctrl+C, a closed
// terminal's SIGHUP) goes through its normal exit with status 0, also with a
// modal dialog open, and loses no change: saved with "AutoSave", otherwise
// kept in a recovery copy beside the file that the next start offers back.

#include <QFile>
#include <csignal>
#include <gtest/gtest.h>

#include "AccessibleTree.h"
#include "AppHarness.h"
#include "TestDatabase.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

class Signals : public ::testing::Test {
protected:
    void SetUp() override {
        m_database = m_folders.Root() + QStringLiteral("/Kept.pwd");
        CTestDatabase db;
        db.AddNote("Door code", "4711");
        ASSERT_TRUE(db.Save(m_database));
        OpenAtStart(m_folders, m_database);
        m_original = FileBytes(m_database);
    }
    static QByteArray FileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString Recovery() const { return m_database + QStringLiteral(".recovery"); }

    // Starts the program and shows its window (a second start does that).
    void Start() {
        m_app = std::make_unique<CQuillockRun>(m_folders);
        ASSERT_TRUE(WaitUntilPublished()) << m_app->ErrorOutput().toStdString();
        CQuillockRun show(m_folders);
        ASSERT_EQ(show.WaitExit(), 0);
        ASSERT_TRUE(
            WaitUntil([&] { return !(m_frame = VisibleWindows(m_app->Pid(), QStringLiteral("Kept.pwd"))).isEmpty(); }));
    }
    // The area names this run's main window (the last run's area stays behind, marked ready).
    bool WaitUntilPublished() {
        return WaitUntil(
            [&] { return m_folders.SharedAreaReady() && WindowPid(m_folders.SharedAreaWindow()) == m_app->Pid(); });
    }
    // Waits for a showing object and clicks it.
    void Click(const QString& role, const QString& name) {
        CAccessibleTree tree;
        ASSERT_TRUE(WaitUntil([&] { return (tree = CAccessibleTree::Read(m_app->Pid())).Find(role, name); }))
            << name.toStdString() << "\n"
            << tree.Dump();
        ClickNode(*tree.Find(role, name));
    }
    bool Shows(const QString& role, const QString& name) {
        return CAccessibleTree::Read(m_app->Pid()).Find(role, name) != nullptr;
    }
    bool CaptionMarked() const { return !m_frame.isEmpty() && WindowTitle(m_frame.first()).contains(QLatin1Char('*')); }
    // Edit > New folder: the database has a change the file does not.
    void MakeChange() {
        Click(QStringLiteral("menu item"), QStringLiteral("Edit"));
        Click(QStringLiteral("menu item"), QStringLiteral("New folder"));
        ASSERT_TRUE(WaitUntil([&] { return CaptionMarked(); }));
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});  // keeps the name
    }
    void EndWith(int signal) {
        ASSERT_EQ(::kill(static_cast<pid_t>(m_app->Pid()), signal), 0);
        EXPECT_EQ(m_app->WaitExit(), 0) << m_app->ErrorOutput().toStdString();
    }

    CTestFolders m_folders;
    QString m_database;
    QByteArray m_original;
    std::unique_ptr<CQuillockRun> m_app;
    QStringList m_frame;
};

TEST_F(Signals, EachSignalEndsWithStatusZeroAlsoWithAModalDialogOpen) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        Start();
        // Help > About: a modal dialog with its own event loop.
        Click(QStringLiteral("menu item"), QStringLiteral("Help"));
        Click(QStringLiteral("menu item"), QStringLiteral("About Quillock..."));
        ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(m_app->Pid()).size() >= 2; }));
        EndWith(signal);
        EXPECT_EQ(FileBytes(m_database), m_original);
        EXPECT_FALSE(QFile::exists(Recovery()));
    }
}

TEST_F(Signals, AutoSaveSavesTheChanges) {
    SetSetting(m_folders, "AutoSave", 1u);
    Start();
    MakeChange();
    EndWith(SIGTERM);
    EXPECT_NE(FileBytes(m_database), m_original);
    EXPECT_FALSE(QFile::exists(Recovery()));
    // Opened again: the new folder is there, nothing to restore, nothing changed.
    Start();
    EXPECT_TRUE(WaitUntil([&] { return Shows(QStringLiteral("table cell"), QStringLiteral("New Folder")); }));
    EXPECT_FALSE(CaptionMarked());
    EndWith(SIGTERM);
}

TEST_F(Signals, RecoveryCopyIsRestoredAndGoesWithTheNextSave) {
    Start();
    MakeChange();
    EndWith(SIGTERM);
    EXPECT_EQ(FileBytes(m_database), m_original);
    ASSERT_TRUE(QFile::exists(Recovery()));

    // The next start asks (message 1286); Yes brings the change back, still unsaved.
    m_app = std::make_unique<CQuillockRun>(m_folders);
    Click(QStringLiteral("push button"), QStringLiteral("Yes"));
    ASSERT_TRUE(WaitUntilPublished());
    CQuillockRun show(m_folders);
    ASSERT_EQ(show.WaitExit(), 0);
    ASSERT_TRUE(
        WaitUntil([&] { return !(m_frame = VisibleWindows(m_app->Pid(), QStringLiteral("Kept.pwd"))).isEmpty(); }));
    EXPECT_TRUE(WaitUntil([&] { return Shows(QStringLiteral("table cell"), QStringLiteral("New Folder")); }));
    EXPECT_TRUE(CaptionMarked());
    EXPECT_TRUE(QFile::exists(Recovery()));

    // Saved: the file has the change and the copy is gone.
    Click(QStringLiteral("menu item"), QStringLiteral("File"));
    Click(QStringLiteral("menu item"), QStringLiteral("Save database Ctrl+S"));
    EXPECT_TRUE(WaitUntil([&] { return !CaptionMarked(); }));
    EXPECT_FALSE(QFile::exists(Recovery()));
    EXPECT_NE(FileBytes(m_database), m_original);
    EndWith(SIGTERM);
}

TEST_F(Signals, DeclinedRecoveryCopyIsDeleted) {
    Start();
    MakeChange();
    EndWith(SIGHUP);
    ASSERT_TRUE(QFile::exists(Recovery()));

    m_app = std::make_unique<CQuillockRun>(m_folders);
    Click(QStringLiteral("push button"), QStringLiteral("No"));
    EXPECT_TRUE(WaitUntil([&] { return !QFile::exists(Recovery()); }));
    ASSERT_TRUE(WaitUntilPublished());
    CQuillockRun show(m_folders);
    ASSERT_EQ(show.WaitExit(), 0);
    ASSERT_TRUE(
        WaitUntil([&] { return !(m_frame = VisibleWindows(m_app->Pid(), QStringLiteral("Kept.pwd"))).isEmpty(); }));
    EXPECT_FALSE(CaptionMarked());
    EXPECT_FALSE(Shows(QStringLiteral("table cell"), QStringLiteral("New Folder")));
    EndWith(SIGTERM);
    EXPECT_EQ(FileBytes(m_database), m_original);
}

}  // namespace
}  // namespace qk::test
