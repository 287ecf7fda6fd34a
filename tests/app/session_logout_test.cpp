// A logout through the session manager with unsaved changes (AutoSave off):
// the program takes the manager's chance to ask, and the answer decides. The
// manager is the test's own (qk_test_session_manager, XSMP over a local ICE
// socket), named to the program in SESSION_MANAGER as a desktop session does.

#include <QFile>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

#include "AccessibleTree.h"
#include "AppHarness.h"
#include "TestDatabase.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

// The save question as the accessibility bus reads it (line breaks come as spaces).
const QString kQuestion = QStringLiteral("The database has been changed. Save the changes?");

// The session manager's events, one a line; commands go to its standard input.
class CSessionManager {
public:
    CSessionManager() {
        m_process.start(CQuillockRun::BinFolder() + QStringLiteral("/qk_test_session_manager"), QStringList{});
        const QString first = QString::fromStdString(Next(10s));
        if (first.startsWith(QStringLiteral("listening "))) m_address = first.mid(10);
    }
    ~CSessionManager() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) m_process.kill();
        m_process.waitForFinished(5000);
    }
    QString Address() const { return m_address; }
    void Send(const char* command) {
        m_process.write(QByteArray(command) + '\n');
        m_process.waitForBytesWritten(5000);
    }
    // The next event line; "" when none came in time.
    std::string Next(std::chrono::milliseconds timeout = 20s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!m_process.canReadLine()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !m_process.waitForReadyRead(static_cast<int>(left.count()))) break;
        }
        if (!m_process.canReadLine()) return {};
        const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
        m_seen << line;
        return line.toStdString();
    }
    QString Seen() const { return m_seen.join(QStringLiteral(" | ")); }

private:
    QProcess m_process;
    QString m_address;
    QStringList m_seen;
};

class SessionLogout : public ::testing::Test {
protected:
    void SetUp() override {
        m_database = m_folders.Root() + QStringLiteral("/Session.pwd");
        CTestDatabase db;
        db.AddNote("Door code", "4711");
        ASSERT_TRUE(db.Save(m_database));
        OpenAtStart(m_folders, m_database);
        m_original = FileBytes(m_database);
        ASSERT_FALSE(m_manager.Address().isEmpty()) << "the session manager did not start";

        m_app = std::make_unique<CQuillockRun>(m_folders, QStringList{}, CQuillockRun::BinFolder(),
                                               QStringList{QStringLiteral("SESSION_MANAGER=") + m_manager.Address()});
        ASSERT_EQ(m_manager.Next().rfind("registered ", 0), 0u) << m_manager.Seen().toStdString();
        // The save the manager asks of every new client, before it has anything to save.
        ASSERT_EQ(m_manager.Next(), "save-done 1") << m_manager.Seen().toStdString();
        ASSERT_TRUE(WaitUntil(
            [&] { return m_folders.SharedAreaReady() && WindowPid(m_folders.SharedAreaWindow()) == m_app->Pid(); }));
        CQuillockRun show(m_folders);
        ASSERT_EQ(show.WaitExit(), 0);
        ASSERT_TRUE(WaitUntil(
            [&] { return !(m_frame = VisibleWindows(m_app->Pid(), QStringLiteral("Session.pwd"))).isEmpty(); }));
        MakeChange();
    }
    static QByteArray FileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString Recovery() const { return m_database + QStringLiteral(".recovery"); }
    bool CaptionMarked() const { return WindowTitle(m_frame.first()).contains(QLatin1Char('*')); }
    void Click(const QString& role, const QString& name) {
        CAccessibleTree tree;
        ASSERT_TRUE(WaitUntil([&] { return (tree = CAccessibleTree::Read(m_app->Pid())).Find(role, name); }))
            << name.toStdString() << "\n"
            << tree.Dump();
        ClickNode(*tree.Find(role, name));
    }
    // Edit > New folder: the database has a change the file does not.
    void MakeChange() {
        Click(QStringLiteral("menu item"), QStringLiteral("Edit"));
        Click(QStringLiteral("menu item"), QStringLiteral("New folder"));
        ASSERT_TRUE(WaitUntil([&] { return CaptionMarked(); }));
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});  // keeps the name
    }
    // The save question shows, read through the accessibility bus; its window.
    QString WaitForQuestion() {
        EXPECT_TRUE(WaitUntil([&] {
            return CAccessibleTree::Read(m_app->Pid()).Find(QStringLiteral("label"), kQuestion);
        })) << CAccessibleTree::Read(m_app->Pid()).Dump();
        QStringList boxes;
        WaitUntil([&] { return !(boxes = VisibleWindows(m_app->Pid(), QStringLiteral("^Quillock$"))).isEmpty(); });
        return boxes.isEmpty() ? QString() : boxes.first();
    }

    CTestFolders m_folders;
    CSessionManager m_manager;
    QString m_database;
    QByteArray m_original;
    std::unique_ptr<CQuillockRun> m_app;
    QStringList m_frame;
};

TEST_F(SessionLogout, TheProgramAsksAndYesSavesBeforeTheSessionEnds) {
    m_manager.Send("save-any");
    EXPECT_EQ(m_manager.Next(), "interact-request");
    const QString box = WaitForQuestion();
    ASSERT_FALSE(box.isEmpty());
    PressKeysIn(box, QStringLiteral("alt+y"));
    EXPECT_EQ(m_manager.Next(), "interact-done 0") << m_manager.Seen().toStdString();
    EXPECT_EQ(m_manager.Next(), "save-done 1") << m_manager.Seen().toStdString();
    EXPECT_NE(FileBytes(m_database), m_original);
    EXPECT_FALSE(QFile::exists(Recovery()));
    EXPECT_FALSE(CaptionMarked());

    m_manager.Send("die");
    EXPECT_EQ(m_app->WaitExit(), 0) << m_app->ErrorOutput().toStdString();
    EXPECT_FALSE(QFile::exists(Recovery()));
}

TEST_F(SessionLogout, CancelStopsTheLogoutAndKeepsTheChanges) {
    m_manager.Send("save-any");
    EXPECT_EQ(m_manager.Next(), "interact-request");
    const QString box = WaitForQuestion();
    ASSERT_FALSE(box.isEmpty());
    PressKeysIn(box, QStringLiteral("Escape"));
    // The shutdown is cancelled in the interaction, the save reported as failed.
    EXPECT_EQ(m_manager.Next(), "interact-done 1") << m_manager.Seen().toStdString();
    EXPECT_EQ(m_manager.Next(), "save-done 0") << m_manager.Seen().toStdString();
    m_manager.Send("cancel");
    EXPECT_EQ(FileBytes(m_database), m_original);
    EXPECT_TRUE(m_app->Running());
    EXPECT_TRUE(CaptionMarked());

    // The session goes on; a later bare SIGTERM keeps the changes in the recovery copy.
    ASSERT_EQ(::kill(static_cast<pid_t>(m_app->Pid()), SIGTERM), 0);
    EXPECT_EQ(m_app->WaitExit(), 0) << m_app->ErrorOutput().toStdString();
    EXPECT_EQ(FileBytes(m_database), m_original);
    EXPECT_TRUE(QFile::exists(Recovery()));
}

TEST_F(SessionLogout, WithoutInteractionTheChangesGoToTheRecoveryCopy) {
    m_manager.Send("save-none");
    EXPECT_EQ(m_manager.Next(), "save-done 1") << m_manager.Seen().toStdString();
    EXPECT_TRUE(QFile::exists(Recovery()));
    EXPECT_EQ(FileBytes(m_database), m_original);
    EXPECT_FALSE(CAccessibleTree::Read(m_app->Pid()).Find(QStringLiteral("label"), kQuestion)) << "asked anyway";

    m_manager.Send("die");
    EXPECT_EQ(m_app->WaitExit(), 0) << m_app->ErrorOutput().toStdString();
    EXPECT_EQ(FileBytes(m_database), m_original);
    EXPECT_TRUE(QFile::exists(Recovery()));
}

}  // namespace
}  // namespace qk::test
