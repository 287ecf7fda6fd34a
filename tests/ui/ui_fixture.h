#pragma once
// The main view in a real window over a real database, document and Qt
// prompts, and the helpers the tests drive it with: rows by id, mouse
// gestures on the list, and answers for modal dialogs as they appear. Most
// tests take the view inside the program as built for a run (ViewTest); those
// about what the view asks of its frame build the view alone (ViewAloneTest).

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "FakeDesktop.h"
#include "MemorySettingsStore.h"
#include "database/DbLock.h"
#include "database/PwdDatabase.h"
#include "docui/QtDocumentUi.h"
#include "document/QlkDoc.h"
#include "envelope/PwdCipher.h"
#include "fake_windows.h"
#include "login/LoginRequest.h"
#include "mainview/QlkView.h"
#include "options/Options.h"
#include "resources/ResourceLibrary.h"
#include "treelist/TreeList.h"

namespace qk::test {

// Records the login requests the view posts.
class RecordingSink final : public login::ILoginRequestSink {
public:
    void PostLoginRequest(std::unique_ptr<login::LoginRequest> request) override { requests.push_back(*request); }
    std::vector<login::LoginRequest> requests;
};

// Runs `act` on the visible top-level widget named `name` as soon as it
// appears (polled while a modal loop runs); each handler runs once.
void OnWindow(const QString& name, std::function<void(QWidget*)> act);
// Answers a message box "message<id>" with the button (QMessageBox::Yes ...).
void AnswerMessage(uint32_t messageId, int button);
// Processes events until `condition` holds or `timeoutMs` passed; whether it held.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
// True when every OnWindow handler has run.
bool AllHandlersRan();
void ClearHandlers();
// The resource library of this build ($QK_BIN_DIR/libQkoRscEN.so), loaded as
// the program loads it; null (with a test failure) when it cannot be loaded.
std::unique_ptr<ResourceLibrary> LoadBuiltResources();

// The frame's answers to the view, as a test sets them; read at each use.
class TestViewHost final : public ui::IViewHost {
public:
    WindowHandle lastTarget = 0;
    bool fillVariant1 = false;
    QString searchBox;
    int focusRequests = 0;
    QMenu* popup = nullptr;
    std::map<uint32_t, QAction*> actions;

    WindowHandle LastTargetWindow() const override { return lastTarget; }
    bool FillVariant1() const override { return fillVariant1; }
    QString SearchBoxText() const override { return searchBox; }
    void FocusSearchBox() override { ++focusRequests; }
    uint32_t LastChosenLogin() const override { return 0; }
    QMenu* ContextMenu() override { return popup; }
    QAction* CommandAction(uint32_t command) override {
        auto it = actions.find(command);
        return it == actions.end() ? nullptr : it->second;
    }
};

// The helpers the tests drive a main view with, over the view and database
// that a fixture provides.
class ViewDriver : public testing::Test {
protected:
    virtual CPwdDatabase& Db() = 0;
    virtual ui::CQlkView& View() = 0;

    // Database content, made directly (the commands under test are the view's).
    uint32_t AddFolder(uint32_t kind, const std::string& name, bool expanded = false);
    uint32_t AddEntry(uint32_t kind, uint32_t folderId, const std::string& name);
    CPwdItem* Entry(uint32_t id);
    CPwdFolder* Folder(uint32_t kind, uint32_t id);
    std::vector<std::string> EntryNames(uint32_t kind, uint32_t folderId);

    // Shows the tab of `kind` and rebuilds its list.
    ui::CTreeList& ShowTab(uint32_t kind);
    QPoint RowCenter(ui::CTreeList& list, uint32_t id, int column = 0);
    void ClickRow(ui::CTreeList& list, uint32_t id, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void DragRow(ui::CTreeList& list, uint32_t fromId, uint32_t toId);
    bool Enabled(uint32_t command);
    void Run(uint32_t command);
};

// The view alone in a window of the test, over a real database and document,
// with the frame's side played by the test (TestViewHost, RecordingSink).
class ViewAloneTest : public ViewDriver {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;
    CPwdDatabase& Db() override { return m_db; }
    ui::CQlkView& View() override { return *m_view; }

    // Builds the view again from the parts below (after a test changed one).
    void RebuildView();

    CPwdDatabase m_db;
    CDbLock m_lock{&m_db};
    CPwdCipher m_cipher;
    CMemorySettingsStore m_settings;
    COptions m_options{m_settings};
    ui::CQtDocumentUi m_docUi;
    std::unique_ptr<CQlkDoc> m_doc;
    RecordingSink m_sink;
    std::unique_ptr<QMainWindow> m_window;
    ui::CQlkView* m_view = nullptr;
    // The view's parts; a test may change them before SetUp or call RebuildView.
    FakeWindows m_noWindows;
    IWindowSystem* m_viewWindows = &m_noWindows;
    login::ILoginRequestSink* m_viewSink = &m_sink;
    const ResourceLibrary* m_viewResources = nullptr;
    TestViewHost m_host;
};

// The main view inside the program as it is built for a run (CProgram over
// FakeDesktop): the program's own frame, document, options and database.
class ViewTest : public ViewDriver {
protected:
    ViewTest();
    ~ViewTest() override;
    void SetUp() override;
    void TearDown() override;
    CPwdDatabase& Db() override { return m_db; }
    ui::CQlkView& View() override { return *m_view; }

    FakeDesktop m_desktop;
    std::unique_ptr<app::CProgram> m_program;
    CPwdDatabase& m_db;
    CDbLock& m_lock;
    CPwdCipher& m_cipher;
    COptions& m_options;
    CQlkDoc* m_doc;
    ui::CQlkView* m_view;
    QMainWindow* m_window;  // the program's main window
};

// The view with the built resource library as its source of pictures, as in
// the program (the strings stay the linked-in table).
class LibraryViewTest : public ViewAloneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<ResourceLibrary> m_resources;
};

}  // namespace qk::test
