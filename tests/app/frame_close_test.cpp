// The frame's close rules and its login-request plumbing, on the program as
// it is built for a run (CProgram over fake desktop services): Cancel in the
// save prompt keeps the window, any other answer hides it to the tray; the
// exit command ends only after its prompts; inactivity closes the open
// database once more than a minute passed; a login request whose size is not
// 20 does nothing; the status bar counts what the file holds.

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "FakeDesktop.h"
#include "database/EntryKinds.h"
#include "database/PwdFolder.h"
#include "rsc/command_ids.h"
#include "rsc/string_ids.h"

namespace qk::app {
namespace {

class FrameClose : public ::testing::Test {
protected:
    void SetUp() override {
        m_program = m_desktop.Build();
        ASSERT_NE(m_program, nullptr);
        m_program->Start(0);
        Frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    }
    void TearDown() override { m_program.reset(); }

    CMainFrame& Frame() { return m_program->Frame(); }
    void AddNote(const std::string& name) {
        auto note = CreatePwdEntry(kKindNote);
        note->SetName(name);
        uint32_t root = 0;
        m_program->Database().RootFolder(kKindNote, &root);
        ASSERT_TRUE(m_program->Database().AddEntry(root, std::move(note)));
        m_program->Database().SetModified(1);
    }
    // Answers the save question with `button` as soon as it shows; false when it never did.
    bool AnswerSaveQuestion(QMessageBox::StandardButton button) {
        bool asked = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (box && box->isVisible() &&
                    box->objectName() == QStringLiteral("message%1").arg(ids::kMsgSaveChanges)) {
                    asked = true;
                    box->button(button)->click();
                }
            }
        });
        poll.start(20);
        return QTest::qWaitFor([&] { return asked; });
    }
    // Saves the database to a file of the test, which makes it the open database.
    void SaveToFile() {
        m_program->Cipher().SetKey(std::string_view("frame-test"));
        m_file = m_desktop.userFolder.filePath(QStringLiteral("frame.pwd")).toStdString();
        ASSERT_TRUE(m_program->Document().SaveDocument(m_file));
        ASSERT_EQ(m_program->Options().DatabaseOpen, 1u);
    }

    test::FakeDesktop m_desktop;
    std::unique_ptr<CProgram> m_program;
    std::string m_file;
};

TEST_F(FrameClose, CancelInTheSavePromptKeepsTheWindow) {
    AddNote("kept");
    QTimer::singleShot(0, [this] { Frame().close(); });
    ASSERT_TRUE(AnswerSaveQuestion(QMessageBox::Cancel));
    QTest::qWait(100);
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_TRUE(m_program->Document().IsModified());
}

TEST_F(FrameClose, AnsweredPromptHidesToTheTray) {
    AddNote("dropped");
    QTimer::singleShot(0, [this] { Frame().close(); });
    ASSERT_TRUE(AnswerSaveQuestion(QMessageBox::No));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Frame().isHidden(); }));
}

TEST_F(FrameClose, ExitCancelledInItsFirstPromptDoesNothing) {
    AddNote("kept");
    QTimer::singleShot(0, [this] { Frame().SendCommand(cmd::kExit); });
    ASSERT_TRUE(AnswerSaveQuestion(QMessageBox::Cancel));
    QTest::qWait(100);
    EXPECT_TRUE(Frame().isVisible());
}

TEST_F(FrameClose, InactivityClosesTheOpenDatabaseOnceAMinutePassed) {
    AddNote("one");
    SaveToFile();
    m_program->Options().WaitInactiveToClose = 1;
    m_desktop.clock.now += 60;
    Frame().OnTimerTick();
    EXPECT_EQ(m_program->Options().DatabaseOpen, 1u) << "exactly 60 s is not yet more than a minute";
    m_desktop.clock.now += 1;
    Frame().OnTimerTick();
    EXPECT_EQ(m_program->Options().DatabaseOpen, 0u);
    EXPECT_TRUE(m_program->Database().RootFolder(kKindNote)->Entries().empty()) << "a new, empty database";
}

TEST_F(FrameClose, LoginRequestOfAnotherSizeIsDroppedWithoutAction) {
    auto request = login::MakeLoginRequest(0, kKindNote, 99, login::kReqBusyRaised);
    request->size = 24;
    Frame().PostLoginRequest(std::move(request));
    QTest::qWait(50);
    EXPECT_EQ(m_program->Document().BusyCount(), 0u);
    // A proper request for an entry that is not there still lowers the busy counter.
    m_program->Document().RaiseBusy();
    Frame().PostLoginRequest(login::MakeLoginRequest(0, kKindNote, 99, login::kReqBusyRaised));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_program->Document().BusyCount() == 0; }));
}

TEST_F(FrameClose, StatusBarCountsTheEntriesAndTheFileSize) {
    AddNote("one");
    AddNote("two");
    SaveToFile();
    const qint64 size = QFileInfo(QString::fromStdString(m_file)).size();
    ASSERT_GT(size, 0);
    // What the program's idle passes do after a change.
    m_program->Database().SetModified(1);
    auto* pane = Frame().findChild<QLabel*>(QStringLiteral("pane%1").arg(ids::kPaneCounts));
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (int i = 0; i < 8; ++i) m_program->IdlePass(i);
        return pane->text().contains(QStringLiteral("file size: %1 bytes").arg(size));
    })) << pane->text().toStdString();
}

}  // namespace
}  // namespace qk::app

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
