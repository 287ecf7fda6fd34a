// A whole session through the real widgets: a new database with a master
// password, a folder, an application login made in its property dialog with
// the target program's window picked by the pointer, a note; save, close,
// reopen after three wrong passwords; then a login from the list types the
// user name and password into the running target program, the request run
// by the program's own frame, login handler and key engine.

#include <QCheckBox>
#include <QScreen>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "database/PwdAppItem.h"
#include "dialogs/WindowPicker.h"
#include "rsc/command_ids.h"
#include "rsc/string_ids.h"
#include "program_fixture.h"
#include "x_pointer.h"
#include "TargetProcess.h"

namespace qk::test {
namespace {

namespace fs = std::filesystem;
using namespace qk::cmd;

constexpr char kMasterPassword[] = "correct horse";

class StoryTest : public ProgramTest {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("qk-story-" + std::to_string(getpid()));
        fs::create_directories(m_folder);
        ProgramTest::SetUp();
    }
    void TearDown() override {
        ProgramTest::TearDown();
        m_target.reset();
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }

    // Picks the target program's window in an open picker: press the picker
    // control, move the real pointer onto the window, click there.
    void PickTargetIn(QWidget* picker) {
        auto* button = picker->findChild<QPushButton*>(QStringLiteral("control1118"));
        ASSERT_NE(button, nullptr);
        // Out of the way of the target, which the pointer must reach.
        QRect screen = picker->screen()->geometry();
        picker->move(screen.right() - picker->frameGeometry().width(),
                     screen.bottom() - picker->frameGeometry().height());
        QTest::mousePress(button, Qt::LeftButton);
        ScreenPoint at = WindowCentre(m_target->Window());
        QTimer::singleShot(150, [at] { MovePointer({at.x - 5, at.y}); });
        QTimer::singleShot(300, [at] { MovePointer(at); });
        QTimer::singleShot(700, [] { ClickPointer(); });
    }
    // Types the name into the dialog's own name field and presses Enter there.
    static void TypeFileName(QFileDialog* dialog, const fs::path& path) {
        ASSERT_NE(dialog, nullptr);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QString::fromStdString(path.string()));
        QTest::keyClick(name, Qt::Key_Return);
    }
    static void TypeInto(QWidget* dialog, const char* name, const QString& text) {
        auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(text);
    }
    static void Check(QWidget* dialog, const char* name) {
        auto* box = dialog->findChild<QCheckBox*>(QLatin1String(name));
        ASSERT_NE(box, nullptr) << name;
        box->setChecked(true);
    }
    void AnswerFileDialog(const QString& name, const fs::path& path) {
        OnWindow(name, [path](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            TypeFileName(dialog, path);
        });
    }
    void AnswerPasswordPrompt(const QString& password) {
        OnWindow(QStringLiteral("dialog168"), [password](QWidget* w) {
            auto* timer = w->findChild<QTimer*>();
            EXPECT_TRUE(timer && timer->isActive() && timer->interval() == 200) << "the prompt raises itself";
            TypeInto(w, "password", password);
            static_cast<QDialog*>(w)->accept();
        });
    }

    fs::path m_folder;
    std::unique_ptr<TargetProcess> m_target;
};

TEST_F(StoryTest, CreateSaveReopenAndLogIntoTheTargetProgram) {
    m_target = std::make_unique<TargetProcess>(m_folder);
    ASSERT_NE(m_target->Window(), 0u);
    const fs::path file = m_folder / "story.pwd";

    // A folder and, inside it, an application login for the target program.
    auto& apps = ShowTab(qk::kKindApp);
    Run(kNewFolder);
    ASSERT_EQ(apps.SelectedIds().size(), 1u);
    uint32_t folder = apps.SelectedIds().front();
    OnWindow(QStringLiteral("dialog156"), [this](QWidget* w) {
        TypeInto(w, "name", QStringLiteral("Target login"));
        Check(w, "useUserName");
        TypeInto(w, "userName", QStringLiteral("alice"));
        TypeInto(w, "password", QStringLiteral("s3cret!"));
        Check(w, "tabAfterUser");
        Check(w, "enterAtEnd");
        w->findChild<QPushButton*>(QStringLiteral("pickWindow"))->click();  // runs the picker below
        auto* path = w->findChild<QLineEdit*>(QStringLiteral("programPath"));
        EXPECT_TRUE(path->text().endsWith(QStringLiteral("qk_target_app"))) << path->text().toStdString();
        static_cast<QDialog*>(w)->accept();
    });
    OnWindow(QStringLiteral("dialog157"), [this](QWidget* w) { PickTargetIn(w); });
    Run(kNewEntryProperties);
    ASSERT_TRUE(AllHandlersRan());
    auto entries = EntryNames(qk::kKindApp, folder);
    ASSERT_EQ(entries, (std::vector<std::string>{"Target login"}));
    auto* login = static_cast<CPwdAppItem*>(Folder(qk::kKindApp, folder)->EntryAt(0));
    EXPECT_EQ(login->KeySequence(), "<USERNAME><_TAB><PASSWORD><_ENTER>");
    EXPECT_EQ(login->MatchFlags() & 0x7, 0x1);
    EXPECT_EQ(login->ProgramPath(), "qk_target_app") << "only the file name without flag 0x0020";

    // A note.
    ShowTab(qk::kKindNote);
    OnWindow(QStringLiteral("dialog262"), [](QWidget* w) {
        TypeInto(w, "title", QStringLiteral("Door code"));
        w->findChild<QPlainTextEdit*>(QStringLiteral("text"))->setPlainText(QStringLiteral("4711"));
        static_cast<QDialog*>(w)->accept();
    });
    Run(kNewEntryProperties);
    ASSERT_EQ(EntryNames(qk::kKindNote, 0), (std::vector<std::string>{"Door code"}));

    // Save: the file name, then the master password.
    AnswerFileDialog(QStringLiteral("saveFileDialog"), file);
    OnWindow(QStringLiteral("dialog169"), [](QWidget* w) {
        TypeInto(w, "control1062", QString::fromLatin1(kMasterPassword));
        TypeInto(w, "control1063", QString::fromLatin1(kMasterPassword));
        static_cast<QDialog*>(w)->accept();
    });
    EXPECT_TRUE(Document().OnCommand(kSave));
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(Db().IsModified());

    // Close: the lists empty.
    EXPECT_TRUE(Document().OnCommand(kCloseDatabase));
    EXPECT_EQ(View().ListOfKind(qk::kKindApp)->Model().rowCount(), 0);

    // Reopen: three wrong passwords end the first try; the second succeeds.
    AnswerFileDialog(QStringLiteral("openFileDialog"), file);
    AnswerPasswordPrompt(QStringLiteral("wrong 1"));
    AnswerMessage(qk::ids::kMsgWrongPasswordOrDamaged, QMessageBox::Ok);
    AnswerPasswordPrompt(QStringLiteral("wrong 2"));
    AnswerMessage(qk::ids::kMsgWrongPasswordOrDamaged, QMessageBox::Ok);
    AnswerPasswordPrompt(QStringLiteral("wrong 3"));
    AnswerMessage(qk::ids::kMsgWrongPasswordOrDamaged, QMessageBox::Ok);
    OnWindow(QStringLiteral("openFileDialog"), [file](QWidget* w) {
        EXPECT_NE(w->findChild<QCheckBox*>(QStringLiteral("control1007")), nullptr) << "open-by-default box";
        TypeFileName(qobject_cast<QFileDialog*>(w), file);
    });
    AnswerPasswordPrompt(QString::fromLatin1(kMasterPassword));
    EXPECT_TRUE(Document().OnCommand(kOpenDatabase));
    ASSERT_TRUE(AllHandlersRan());
    auto& reopened = ShowTab(qk::kKindApp);
    ASSERT_EQ(reopened.Model().rowCount(), 1);
    ui::ListRow* folderRow = reopened.Model().TopRows().front().get();
    ASSERT_EQ(folderRow->children.size(), 1u);
    EXPECT_EQ(EntryNames(qk::kKindNote, 0), (std::vector<std::string>{"Door code"}));

    // Log in from the list: the picker names the window, the engine types.
    reopened.ExpandRow(folderRow);
    uint32_t loginId = folderRow->children.front()->id;
    ClickRow(reopened, loginId);
    ASSERT_TRUE(Enabled(kFillLogin));
    OnWindow(QStringLiteral("dialog157"), [this](QWidget* w) { PickTargetIn(w); });
    // The program's frame runs the request: its login handler, the key engine, XTest keys.
    Run(kFillLogin);
    // The request runs from the event loop, after the command returned.
    ASSERT_TRUE(WaitUntil([this] { return m_target->Report().LastText("password") == "s3cret!"; }, 15000));
    EXPECT_EQ(m_target->Report().LastText("user"), "alice");
    EXPECT_TRUE(m_target->WaitFor([](const TargetReport& t) {
        for (const auto& l : t.Lines())
            if (l == "return password") return true;
        return false;
    }));
}

}  // namespace
}  // namespace qk::test
