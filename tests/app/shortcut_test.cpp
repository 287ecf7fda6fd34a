// The shortcut keys that the menus show (Ctrl+O, Ctrl+S, Ctrl+F, F3) typed
// through XTest into the real program's main window, with the keyboard focus
// in the login list and in the search box, each checked by what it does: the
// file on disk, the dialog that opens, the message a search shows.

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include "AppHarness.h"
#include "TestDatabase.h"
#include "pagedesc/IePageInfo.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

enum class Focus { kList, kSearchBox };

// The middle of the first showing widget of `role` in the program, found
// through accessibility; empty when there is none.
QString Accessible(qint64 pid, const QStringList& args) {
    const QString script = QStringLiteral(QK_SOURCE_DIR "/tests/app/accessible_point.py");
    return RunTool(QStringLiteral("/usr/bin/python3"), QStringList{script, QString::number(pid)} + args);
}

QStringList AccessiblePoint(qint64 pid, const QString& role) {
    const QStringList point = Accessible(pid, {role}).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return point.size() == 2 ? point : QStringList();
}

// The names of the selected rows in the list that shows.
QString SelectedRows(qint64 pid) { return Accessible(pid, {QStringLiteral("--selected")}); }

class Shortcuts : public ::testing::TestWithParam<Focus> {
protected:
    // Starts the program, with `database` open when it is not empty, and
    // shows its main window (a second start does that).
    void Start(const QString& database) {
        if (!database.isEmpty()) OpenAtStart(m_folders, database);
        m_app = std::make_unique<CQuillockRun>(m_folders);
        ASSERT_TRUE(WaitUntil([&] { return m_folders.SharedAreaReady(); })) << m_app->ErrorOutput().toStdString();
        CQuillockRun second(m_folders);
        ASSERT_EQ(second.WaitExit(), 0);
        m_frame = QString::number(m_folders.SharedAreaWindow());
        ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(m_app->Pid()).contains(m_frame); }));
    }

    // Clicks into the list or the search box, as the test's parameter says.
    void PutFocus() {
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_frame});
        const QString role = GetParam() == Focus::kList ? QStringLiteral("tree") : QStringLiteral("combo box");
        QStringList point;
        ASSERT_TRUE(WaitUntil([&] { return !(point = AccessiblePoint(m_app->Pid(), role)).isEmpty(); }))
            << "no " << role.toStdString();
        // One xdotool run: the server takes the move before the click. (--sync
        // would wait for a move that never comes when the pointer is there already.)
        RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), point[0], point[1], QStringLiteral("click"), QStringLiteral("1")});
    }

    // Keys typed where the focus is now (no window activation in between).
    static void Type(const QString& keys) {
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
    }

    // The one other visible window of the program with `title`, once it shows.
    QString WaitForWindow(const QString& title, std::chrono::milliseconds timeout = 15s) {
        QStringList windows;
        WaitUntil(
            [&] {
                windows = VisibleWindows(m_app->Pid(), title);
                windows.removeAll(m_frame);
                return !windows.isEmpty();
            },
            timeout);
        return windows.value(0);
    }

    bool WindowGone(const QString& window) const { return !VisibleWindows(m_app->Pid()).contains(window); }

    // Ends the program as the user would and expects a clean exit.
    void Exit() {
        CQuillockRun quit(m_folders, {QStringLiteral("/u")});
        quit.WaitExit();
        EXPECT_EQ(m_app->WaitExit(), 0) << m_app->ErrorOutput().toStdString();
    }

    CTestFolders m_folders;
    std::unique_ptr<CQuillockRun> m_app;
    QString m_frame;
};

TEST_P(Shortcuts, SaveFindAndFindNext) {
    const QString database = m_folders.Root() + QStringLiteral("/Keys.pwd");
    CTestDatabase db;
    auto page = std::make_unique<CIePageInfo>();
    page->SetAddress("http://localhost/");
    db.AddWebLogin("Mailbox", std::move(page), 1);
    page = std::make_unique<CIePageInfo>();
    page->SetAddress("http://localhost/archive");
    db.AddWebLogin("Mail archive", std::move(page), 1);
    ASSERT_TRUE(db.Save(database));
    // An old time on the file shows whether Ctrl+S wrote it again.
    const utimbuf old{946684800, 946684800};
    ASSERT_EQ(utime(database.toLocal8Bit().constData(), &old), 0);
    ASSERT_NO_FATAL_FAILURE(Start(database));
    ASSERT_TRUE(WaitUntil([&] { return WindowTitle(m_frame).contains(QStringLiteral("Keys.pwd")); }));

    ASSERT_NO_FATAL_FAILURE(PutFocus());
    Type(QStringLiteral("ctrl+s"));
    const auto saved = [&] { return QFileInfo(database).lastModified().toSecsSinceEpoch() > old.modtime; };
    // A file of the older key protection is saved after a question (Yes: the stronger one).
    QString question;
    WaitUntil([&] { return saved() || !(question = WaitForWindow(QStringLiteral("^Quillock$"), 100ms)).isEmpty(); });
    if (!question.isEmpty()) PressKeysIn(question, QStringLiteral("Return"));
    EXPECT_TRUE(WaitUntil(saved)) << "Ctrl+S did not save";

    ASSERT_NO_FATAL_FAILURE(PutFocus());
    Type(QStringLiteral("ctrl+f"));
    const QString find = WaitForWindow(QStringLiteral("^Find$"));
    ASSERT_FALSE(find.isEmpty()) << "Ctrl+F opened no Find dialog";
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), find});
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("Mail")});
    Type(QStringLiteral("Return"));
    ASSERT_TRUE(WaitUntil([&] { return WindowGone(find); }));
    QString first;
    ASSERT_TRUE(WaitUntil([&] { return !(first = SelectedRows(m_app->Pid())).isEmpty(); })) << "Find selected nothing";

    // Both logins match; the next search goes on to the other one.
    ASSERT_NO_FATAL_FAILURE(PutFocus());
    Type(QStringLiteral("F3"));
    const QString second =
        first == QStringLiteral("Mailbox") ? QStringLiteral("Mail archive") : QStringLiteral("Mailbox");
    EXPECT_TRUE(WaitUntil([&] { return SelectedRows(m_app->Pid()) == second; }))
        << "F3 did not find the next login: " << SelectedRows(m_app->Pid()).toStdString();
    Exit();
}

TEST_P(Shortcuts, OpenWhileNoDatabaseIsOpen) {
    ASSERT_NO_FATAL_FAILURE(Start({}));
    ASSERT_NO_FATAL_FAILURE(PutFocus());
    Type(QStringLiteral("ctrl+o"));
    const QString open = WaitForWindow(QStringLiteral("^Open Database$"));
    ASSERT_FALSE(open.isEmpty()) << "Ctrl+O opened no file dialog";
    PressKeysIn(open, QStringLiteral("Escape"));
    ASSERT_TRUE(WaitUntil([&] { return WindowGone(open); }));
    Exit();
}

INSTANTIATE_TEST_SUITE_P(FocusIn, Shortcuts, ::testing::Values(Focus::kList, Focus::kSearchBox),
                         [](const auto& info) { return info.param == Focus::kList ? "List" : "SearchBox"; });

}  // namespace
}  // namespace qk::test
