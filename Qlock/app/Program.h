#pragma once
// CProgram: the program's object graph, built in one place over the desktop
// services it runs on. The application object gives it the real X11, browser
// and settings services; the tests give it the same ones or fakes. Every part
// gets what it needs through its constructor, as a reference where the part
// must exist, and the members below are made top to bottom in start-up order.

#include <QIcon>
#include <memory>
#include <string>

#include "app/AppAdapters.h"
#include "app/DocumentAdapter.h"
#include "app/LoginMenu.h"
#include "app/LoginTreeChooser.h"
#include "app/MainFrame.h"
#include "app/MainViewAdapter.h"
#include "app/SenderDialogs.h"
#include "common/CommandTable.h"
#include "database/DbLock.h"
#include "database/PwdDatabase.h"
#include "docui/QtDocumentUi.h"
#include "document/QlkDoc.h"
#include "envelope/PwdCipher.h"
#include "options/AutostartEntry.h"
#include "options/Options.h"
#include "options/SettingsApplier.h"
#include "sender/KeyEngine.h"
#include "targets/AutoLogin.h"
#include "targets/HandledWindows.h"
#include "targets/WebPageSource.h"

namespace qk::ie {
class IBrowserAutomation;
}
namespace qk::ui {
class CQlkView;
}

namespace qk::app {

class CRecentFileMenu;

// The desktop services the program runs on, all borrowed for its whole life.
struct ProgramPlatform {
    IWindowSystem& windows;
    const ResourceLibrary& resources;
    ISettingsStore& settings;
    IAutostartEntry& autostart;
    IHotkeyRegistrar& hotkeys;
    sender::KeyPlatform keys;  // synthetic keys, focus, password-field probe, sleeps
    IWebLogin& web;            // fills pages in the program's browser
    IWebPageSource& webPages;  // what the browser window in front shows
    IProgramStarter& starter;
    const IClock& clock;
    CMainFrame::LockIndicators lockIndicators;  // empty: none shown
    std::string userFolder;                     // the user's own files (debug storage, recovery copies)
    ie::IBrowserAutomation* browser = nullptr;  // the program's browser for the page dialogs; may be null
};

class CProgram final {
public:
    explicit CProgram(const ProgramPlatform& platform);
    ~CProgram();
    CProgram(const CProgram&) = delete;
    CProgram& operator=(const CProgram&) = delete;

    // kStartOk, or the start-up code of the step that failed (the settings or
    // the window placement could not be read, the tray menu is missing); the
    // program must not be started then.
    int BuildResult() const { return m_buildResult; }
    // An empty database, the hot keys, then the default database when the
    // settings ask for it; the window that was in front before the start gets
    // the focus back.
    void Start(WindowHandle previousForeground);
    // One step of the work done while the event loop is idle; true while more is to do.
    bool IdlePass(int counter);
    void RebuildLoginMenu();

    CPwdDatabase& Database() { return m_database; }
    CDbLock& Lock() { return m_lock; }
    CPwdCipher& Cipher() { return m_cipher; }
    COptions& Options() { return m_options; }
    CQlkDoc& Document() { return m_document; }
    CMainFrame& Frame() { return m_frame; }
    ui::CQlkView& View() { return m_viewAdapter->View(); }
    CAutoLogin& AutoLogin() { return m_autoLogin; }
    CHandledWindows& HandledWindows() { return m_handledWindows; }
    const CCommandTable& Commands() const { return m_commands; }

private:
    int ReadSettings();
    std::unique_ptr<CMainViewAdapter> MakeView();
    void BuildCommands();
    void BackToLastTarget();
    void RunSettingsSheet();
    void OpenRecentFile(const std::string& path);
    // Old settings that name the smart card: the file is used, and the user is told once.
    void NoteCardStorageGone();

    ProgramPlatform m_platform;

    // The database, its key and the settings, read before anything shows them.
    CPwdDatabase m_database;
    CDbLock m_lock{&m_database};
    CPwdCipher m_cipher;
    COptions m_options;
    ui::CQtDocumentUi m_documentUi;
    CQlkDoc m_document;
    int m_buildResult;
    CDocumentAdapter m_documentAdapter;
    CDefaultDatabaseOpener m_opener;
    CForegroundAdapter m_foreground;
    CSettingsApplier m_applier;

    // Typing logins: the confirmation's login list, the engine and its settings.
    CLoginTreeChooser m_loginChooser;
    CSenderDialogs m_senderUi;
    COptionsSenderSettings m_senderSettings;
    sender::CKeyEngine m_keyEngine;
    CKeyEngineSender m_loginSender;
    // The windows logged into: the automatic login skips them, the frame's login handler adds to them.
    CHandledWindows m_handledWindows;
    CHandledAdapter m_handled;

    // The main window, then what posts to it.
    CCommandTable m_commands;  // the application's: last in the routing
    CLoginMenu m_loginMenu;
    CMainFrame m_frame;
    CQtRetryTimer m_retryTimer;
    CAutoLogin m_autoLogin;
    CViewHost m_viewHost;             // goes before the frame's view, whose teardown never asks it
    CMainViewAdapter* m_viewAdapter;  // owned by the frame
    std::unique_ptr<CRecentFileMenu> m_recentFiles;
};

}  // namespace qk::app
