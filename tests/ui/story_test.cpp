// A whole session through the real widgets: a new database with a master
// password, a folder, an application login made in its property dialog with
// the target program's window picked by the pointer, a note; save, close,
// reopen after three wrong passwords; then a login from the list types the
// user name and password into the running target program.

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
#include "loader/WindowPathLibrary.h"
#include "rsc/command_ids.h"
#include "rsc/string_ids.h"
#include "sender/KeyEngine.h"
#include "sender/SenderFlags.h"
#include "ui_fixture.h"
#include "x_pointer.h"
#include "TargetProcess.h"
// Last: they bring Xlib, whose macros clash with the Qt headers above.
#include "keysender/AtspiPasswordProbe.h"
#include "keysender/SystemSleeper.h"
#include "keysender/X11FocusControl.h"
#include "keysender/X11KeyOutput.h"
#include "x11/AccessibleFocus.h"
#include "x11/X11WindowSystem.h"

namespace qk::test {
namespace {

namespace fs = std::filesystem;
using namespace qk::cmd;

constexpr char kMasterPassword[] = "correct horse";

// Runs each login request as the main frame does: a detached copy of the
// entry, typed by the key engine after the poster's handler has returned.
class EngineSink final : public login::ILoginRequestSink {
public:
    EngineSink(CDbLock& lock, sender::CKeyEngine& engine) : m_lock(lock), m_engine(engine) {}
    void PostLoginRequest(std::unique_ptr<login::LoginRequest> request) override {
        requests.push_back(*request);
        login::LoginRequest r = *request;
        QTimer::singleShot(0, [this, r] { Run(r); });
    }
    std::vector<login::LoginRequest> requests;
    int sent = 0;

private:
    void Run(const login::LoginRequest& r) {
        sender::LoginRecord record;
        {
            CDbAccess access(m_lock);
            uint32_t mask = qk::kKindApp;
            auto* app = static_cast<CPwdAppItem*>(access->FindEntry(r.id, mask));
            if (!app) return;
            record.entryFlags = app->Flags();
            record.userName = app->UserName();
            record.keySequence = app->KeySequence();
            record.matchFlags = app->MatchFlags();
            record.targetBlock = app->TargetBlock();
            record.password = app->PasswordValue();
        }
        uint32_t id = r.id;
        if (m_engine.SendLogin(r.target, record, sender::kCallNoConfirmation, r.kind, id)) ++sent;
    }
    CDbLock& m_lock;
    sender::CKeyEngine& m_engine;
};

// The sender's own questions: none is expected in this story.
class NoQuestions final : public sender::ISenderUi {
public:
    sender::BoxAnswer MessageBox(WindowHandle, const std::string& text, const std::string&, sender::BoxStyle) override {
        asked.push_back(text);
        return sender::BoxAnswer::kNo;
    }
    sender::LoginChoice ChooseLogin(WindowHandle, uint32_t, uint32_t preselected) override {
        return {true, preselected};
    }
    std::vector<std::string> asked;
};

class FixedSettings final : public sender::ISenderSettings {
public:
    sender::SenderSettings Current() const override { return {100, false}; }
};

class StoryTest : public ViewTest {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("qk-story-" + std::to_string(getpid()));
        fs::create_directories(m_folder);
        const char* bin = std::getenv("QK_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        ASSERT_EQ(m_paths.Load(bin), CWindowPathLibrary::LoadResult::Loaded);
        m_windows = std::make_unique<CX11WindowSystem>(&m_paths);
        ASSERT_TRUE(m_windows->IsConnected());
        m_keys = std::make_unique<keysender::CX11KeyOutput>();
        m_focus = std::make_unique<keysender::CX11FocusControl>(*m_windows);
        m_accessible = std::make_unique<CAccessibleFocus>();
        m_probe = std::make_unique<keysender::CAtspiPasswordProbe>(*m_windows, *m_accessible);
        m_engine = std::make_unique<sender::CKeyEngine>(*m_windows, *m_keys, *m_focus, *m_probe, m_senderUi, m_sleeper,
                                                        m_settings, static_cast<uint32_t>(getpid()));
        m_engineSink = std::make_unique<EngineSink>(m_lock, *m_engine);
        m_viewWindows = m_windows.get();
        ViewTest::SetUp();
    }
    void TearDown() override {
        ViewTest::TearDown();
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
    CWindowPathLibrary m_paths;
    std::unique_ptr<CX11WindowSystem> m_windows;
    std::unique_ptr<keysender::CX11KeyOutput> m_keys;
    std::unique_ptr<keysender::CX11FocusControl> m_focus;
    std::unique_ptr<CAccessibleFocus> m_accessible;
    std::unique_ptr<keysender::CAtspiPasswordProbe> m_probe;
    keysender::CSystemSleeper m_sleeper;
    NoQuestions m_senderUi;
    FixedSettings m_settings;
    std::unique_ptr<sender::CKeyEngine> m_engine;
    std::unique_ptr<EngineSink> m_engineSink;
    std::unique_ptr<TargetProcess> m_target;
};

TEST_F(StoryTest, CreateSaveReopenAndLogIntoTheTargetProgram) {
    // The view takes its parts at construction: build it again with the engine's sink.
    m_viewSink = m_engineSink.get();
    RebuildView();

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
    EXPECT_TRUE(m_doc->OnCommand(kSave));
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(m_db.IsModified());

    // Close: the lists empty.
    EXPECT_TRUE(m_doc->OnCommand(kCloseDatabase));
    EXPECT_EQ(m_view->ListOfKind(qk::kKindApp)->Model().rowCount(), 0);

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
    EXPECT_TRUE(m_doc->OnCommand(kOpenDatabase));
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
    Run(kFillLogin);
    ASSERT_EQ(m_engineSink->requests.size(), 1u);
    EXPECT_EQ(m_engineSink->requests[0].flags, 0x2Cu);
    EXPECT_EQ(m_engineSink->requests[0].kind, qk::kKindApp);
    EXPECT_EQ(m_engineSink->requests[0].id, loginId);
    ASSERT_TRUE(WaitUntil([this] { return m_engineSink->sent == 1; }, 15000))
        << (m_senderUi.asked.empty() ? std::string("no question") : m_senderUi.asked.front());
    EXPECT_TRUE(m_target->WaitFor([](const TargetReport& t) { return t.LastText("password") == "s3cret!"; }));
    EXPECT_EQ(m_target->Report().LastText("user"), "alice");
    EXPECT_TRUE(m_target->WaitFor([](const TargetReport& t) {
        for (const auto& l : t.Lines())
            if (l == "return password") return true;
        return false;
    }));
}

}  // namespace
}  // namespace qk::test
