#pragma once
// CQuillockApp: the application object, the one place that builds the
// program. InitInstance makes each part in start-up order and hands it what it
// needs; the object owns the parts for the whole run and ends them again.

#include <QObject>
#include <QIcon>
#include <memory>
#include <string>

#include "common/CommandTable.h"
#include "database/DbLock.h"
#include "envelope/PwdCipher.h"
#include "options/Options.h"
#include "sender/SenderServices.h"
#include "targets/WebPageSource.h"

class QWidget;
class QSessionManager;

namespace qk {
class CPwdDatabase;
class IDocumentUi;
class IDocumentObserver;
class CQlkDoc;
class CIniSettingsStore;
class CXdgAutostartEntry;
namespace ie {
class BrowserConnection;
class DevToolsAutomation;
}  // namespace ie
class ResourceLibrary;
class CSharedArea;
class CWindowPathLibrary;
class CX11WindowSystem;
class CX11HotkeyRegistrar;
class CAutoLogin;
class CHandledWindows;
class CAccessibleFocus;
class CSettingsApplier;
namespace sender {
class CKeyEngine;
}
namespace keysender {
class CX11KeySender;
}
}  // namespace qk

namespace qk::app {

class CMainFrame;
class CViewHost;
class CScreenLockWatch;
class CRecentFileMenu;
class CLoginMenu;
class CHookLibrary;
class CIdleProcessor;
class CSteadyClock;
class CX11MessageFilter;
class CWindowCloseWatcher;
class CDocumentAdapter;
class CDefaultDatabaseOpener;
class CForegroundAdapter;
class CHandledAdapter;
class CQtRetryTimer;
class CProgramStarter;
class CSenderDialogs;
class CLoginTreeChooser;
class CWebLogin;
class CKeyEngineSender;
class CTerminationSignals;

class CQuillockApp final : public QObject {
    Q_OBJECT
public:
    explicit CQuillockApp(std::string commandLine);
    ~CQuillockApp() override;

    // Builds and starts the program. 0 when the program is to run its loop;
    // a negative start-up code (already reported) or the "stop without error" result.
    int InitInstance();
    // True when InitInstance ended without error but the program is not to run.
    bool EndsAfterInit() const { return m_endAfterInit; }
    // Saves what changed, removes hooks and tray icon, unloads the libraries;
    // the exit code (the second-instance state when it is not 0).
    int ExitInstance(int loopCode);
    int SecondInstanceState() const { return m_secondInstanceState; }

    // Shows the step error: string 1885 and the code, with an error icon.
    static void ReportStartupError(int code);

private:
    int LoadResources();
    int LoadOptions();
    int SettleSingleInstance();
    int CreateMainWindow();
    int LoadLibraries();
    int PublishSharedArea();
    void ConnectNotifications();
    void AttachView();
    void RebuildLoginMenu();
    bool IdlePass(int counter);
    void OnUserFocus(uint32_t window);
    void HandleUserFocus(uint32_t window);
    void OnRemoteCommand(uint32_t command);
    // A termination signal: the changes kept without a question, then the normal exit.
    void OnTerminationSignal(int signal);
    // The changes kept without a question (saved with AutoSave, else the recovery copy), then the normal exit.
    void EndKeepingChanges();
    // The session manager's chance to ask before the session ends.
    void OnCommitData(QSessionManager& manager);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void BuildCommands();
    void BackToLastTarget();
    void ReloadResources();
    // The settings sheet; on OK its options become the program's, saved and applied.
    void RunSettingsSheet();
    // Old settings that name the smart card: the file is used, and the user is told once.
    void NoteCardStorageGone();
    // A file of the recent-file list: opened, or taken off the list with a message when it is gone.
    void OpenRecentFile(const std::string& path);
    uint32_t MainWindowId() const;

    std::string m_commandLine;
    bool m_uninstall = false;
    bool m_endAfterInit = false;
    int m_secondInstanceState = 0;
    CCommandTable m_commands;

    std::unique_ptr<ResourceLibrary> m_resources;
    QIcon m_menuBitmaps[3];
    std::unique_ptr<CPwdDatabase> m_database;
    CDbLock m_lock;
    CPwdCipher m_cipher;  // the key of the open database
    std::unique_ptr<CIniSettingsStore> m_settingsStore;
    COptions m_options;
    std::unique_ptr<CXdgAutostartEntry> m_autostart;
    std::unique_ptr<CSharedArea> m_sharedArea;
    std::unique_ptr<CX11WindowSystem> m_windows;
    std::unique_ptr<CForegroundAdapter> m_foreground;
    std::unique_ptr<CX11HotkeyRegistrar> m_hotkeys;
    std::unique_ptr<CSettingsApplier> m_applier;
    std::unique_ptr<CLoginMenu> m_loginMenu;
    std::unique_ptr<CSteadyClock> m_clock;

    std::unique_ptr<IDocumentUi> m_documentUi;
    IDocumentObserver* m_view = nullptr;  // the main view, owned by the frame
    std::unique_ptr<CQlkDoc> m_document;
    std::unique_ptr<CDocumentAdapter> m_documentAdapter;
    std::unique_ptr<CDefaultDatabaseOpener> m_opener;

    std::unique_ptr<CAccessibleFocus> m_accessible;
    std::unique_ptr<keysender::CX11KeySender> m_keySender;
    std::unique_ptr<CLoginTreeChooser> m_loginChooser;
    std::unique_ptr<CSenderDialogs> m_senderUi;
    std::unique_ptr<sender::ISenderSettings> m_senderSettings;
    std::unique_ptr<sender::CKeyEngine> m_keyEngine;
    std::unique_ptr<CKeyEngineSender> m_loginSender;

    std::unique_ptr<CHandledWindows> m_handledWindows;
    std::unique_ptr<CHandledAdapter> m_handled;
    std::unique_ptr<CAutoLogin> m_autoLogin;
    std::unique_ptr<CQtRetryTimer> m_retryTimer;
    std::unique_ptr<CProgramStarter> m_starter;
    std::unique_ptr<ie::BrowserConnection> m_browser;
    std::unique_ptr<ie::DevToolsAutomation> m_automation;
    std::unique_ptr<CWebLogin> m_webLogin;
    std::unique_ptr<IWebPageSource> m_webPages;

    std::unique_ptr<CViewHost> m_viewHost;  // used by the view, which the frame owns
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CScreenLockWatch> m_screenLock;
    std::unique_ptr<CRecentFileMenu> m_recentFiles;
    std::unique_ptr<CWindowPathLibrary> m_windowPaths;
    std::unique_ptr<CHookLibrary> m_hooks;
    std::unique_ptr<CX11MessageFilter> m_messageFilter;
    std::unique_ptr<CWindowCloseWatcher> m_closeWatcher;
    std::unique_ptr<CIdleProcessor> m_idle;
    std::unique_ptr<CTerminationSignals> m_termination;
    bool m_ending = false;
};

}  // namespace qk::app
