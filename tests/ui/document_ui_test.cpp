// The document's Qt prompts: the new-password dialog's checks, and Destroy
// database file with its confirmation and progress window.

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "common/resource_strings.h"
#include "rsc/command_ids.h"
#include "rsc/dialog_ids.h"
#include "rsc/string_ids.h"
#include "ui_fixture.h"

namespace qk::test {
namespace {

namespace fs = std::filesystem;
using namespace qk::cmd;

// Each test starts from a document already saved to a file of its own with one note in it, so that
// changing the password and destroying the file both have something real to work on.
class DocumentUiTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // The process id keeps two runs at the same time apart. Tests of one process share the
        // path, which is why TearDown removes the file.
        m_file = fs::temp_directory_path() / ("qk-docui-" + std::to_string(getpid()) + ".pwd");
        m_cipher.SetKey("");
        AddEntry(qk::kKindNote, 0, "Kept");
        ASSERT_TRUE(m_doc->SaveDocument(m_file.string()));
    }
    void TearDown() override {
        ViewTest::TearDown();
        // The overload with an error code doesn't throw, and the destroy test arrives here with
        // its file already gone.
        std::error_code ec;
        fs::remove(m_file, ec);
    }
    // An ASSERT needs a function returning void, and a failure leaves only this helper, not the
    // handler that called it.
    static void Type(QWidget* w, int control, const char* text) {
        auto* edit = w->findChild<QLineEdit*>(QStringLiteral("control%1").arg(control));
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromLatin1(text));
    }
    fs::path m_file;
};

TEST_F(DocumentUiTest, NewPasswordDialogRefusesShortAndDifferingPasswords) {
    std::vector<uint32_t> refused;
    // Sets up the answer to one message box, so it has to be called right before the accept() that
    // raises the box. The id is captured by value because the inner handler runs after this call
    // has returned.
    auto refuse = [&refused](uint32_t id) {
        OnWindow(QStringLiteral("message%1").arg(id), [&refused, id](QWidget* box) {
            refused.push_back(id);
            static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
        });
    };
    OnWindow(QStringLiteral("dialog169"), [&](QWidget* w) {
        auto* keep = w->findChild<QCheckBox*>(QStringLiteral("control1007"));
        ASSERT_NE(keep, nullptr);
        EXPECT_FALSE(keep->isEnabled()) << "Change master password never keeps the old one";
        auto* dialog = static_cast<QDialog*>(w);
        Type(w, 1062, "abc");
        Type(w, 1063, "abc");
        // Both fields hold the same three letters, so only the length check can refuse them.
        refuse(qk::ids::kMsgPasswordTooShort);
        dialog->accept();
        Type(w, 1062, "long enough");
        // The two passwords differ just in the case of the last letter: the length passes and the
        // comparison has to tell h from H.
        Type(w, 1063, "long enougH");
        refuse(qk::ids::kMsgPasswordsDiffer);
        dialog->accept();
        EXPECT_TRUE(dialog->isVisible());
        Type(w, 1062, "long enough");
        Type(w, 1063, "long enough");
        dialog->accept();
    });
    // The checks below don't wait, so the dialog has to be opened, handled and closed within this
    // call.
    EXPECT_TRUE(m_doc->OnCommand(kChangeMasterPassword));
    EXPECT_EQ(refused, (std::vector<uint32_t>{qk::ids::kMsgPasswordTooShort, qk::ids::kMsgPasswordsDiffer}));

    // The file now needs the new password.
    OnWindow(QStringLiteral("dialog168"), [](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("password"))->setText(QStringLiteral("long enough"));
        static_cast<QDialog*>(w)->accept();
    });
    // With the key dropped from memory, opening has to go through the password prompt handled
    // above.
    m_cipher.ClearKey();
    EXPECT_TRUE(m_doc->OpenDocument(m_file.string()));
    EXPECT_EQ(EntryNames(qk::kKindNote, 0), std::vector<std::string>{"Kept"});
}

TEST_F(DocumentUiTest, DestroyAsksThenShowsEachStepAndTheFileIsGone) {
    AnswerMessage(qk::dlg::kDestroyConfirm, QMessageBox::No);
    m_doc->OnCommand(kDestroyDatabaseFile);
    EXPECT_TRUE(fs::exists(m_file)) << "No keeps the file";

    AnswerMessage(qk::dlg::kDestroyConfirm, QMessageBox::Yes);
    EXPECT_TRUE(m_doc->OnCommand(kDestroyDatabaseFile));
    EXPECT_FALSE(fs::exists(m_file));
    // The progress window outlives the command, so it is looked up among the open windows
    // afterwards instead of in a handler.
    QWidget* progress = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QStringLiteral("dialog%1").arg(qk::dlg::kDestroyProgress))
            progress = w;
    ASSERT_NE(progress, nullptr);
    QStringList lines = progress->findChild<QPlainTextEdit*>()->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 7);
    EXPECT_EQ(lines.back().toStdString(), qk::LoadString(qk::ids::kDestroyDone));
    EXPECT_EQ(progress->findChild<QProgressBar*>()->value(), 100);
    // The pointer turns null if the window is deleted, so the wait ends whether the window is
    // hidden or destroyed.
    QPointer<QWidget> watch(progress);
    EXPECT_TRUE(WaitUntil([&] { return !watch || !watch->isVisible(); }, 6000)) << "closes itself after 4 s";
    EXPECT_EQ(m_view->ListOfKind(qk::kKindNote)->Model().rowCount(), 0) << "a new, empty database";
}

}  // namespace
}  // namespace qk::test
