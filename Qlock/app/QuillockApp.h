#pragma once
// CQuillockApp: the application object. It makes the desktop services the
// program runs on (X11, the accessibility bus, the browser, the settings
// file), builds the program over them (CProgram, the one place that builds
// the object graph), and runs what belongs to the process: the single
// instance, the hook and window-path libraries, the shared area, the event
// filters, the signals and the session's end.

#include <QObject>
#include <memory>
#include <string>

#include "targets/WindowSystem.h"

class QSessionManager;

namespace qk {
class CIniSettingsStore;
class CXdgAutostartEntry;
class CIeWebPageSource;
namespace ie {
class BrowserConnection;
class DevToolsAutomation;
}  // namespace ie
class ResourceLibrary;
class CSharedArea;
class CWindowPathLibrary;
class CX11WindowSystem;
class CX11HotkeyRegistrar;
class CAccessibleFocus;
namespace keysender {
class CX11KeySender;
}
}  // namespace qk

namespace qk::app {

class CProgram;
class CScreenLockWatch;
class CHookLibrary;
class CIdleProcessor;
class CSteadyClock;
class CX11MessageFilter;
class CWindowCloseWatcher;
class CProgramStarter;
class CWebLogin;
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
    int SettleSingleInstance();
    // The desktop services, then the program over them.
    int BuildProgram();
    int LoadLibraries();
    int PublishSharedArea();
    void ConnectNotifications();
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
    uint32_t MainWindowId() const;

    std::string m_commandLine;
    bool m_uninstall = false;
    bool m_endAfterInit = false;
    int m_secondInstanceState = 0;

    // The desktop services, made in this order before the program.
    std::unique_ptr<ResourceLibrary> m_resources;
    std::unique_ptr<CWindowPathLibrary> m_windowPaths;
    std::unique_ptr<CX11WindowSystem> m_windows;
    std::unique_ptr<CSharedArea> m_sharedArea;
    std::unique_ptr<CTerminationSignals> m_termination;
    std::unique_ptr<CIniSettingsStore> m_settingsStore;
    std::unique_ptr<CXdgAutostartEntry> m_autostart;
    std::unique_ptr<CX11HotkeyRegistrar> m_hotkeys;
    std::unique_ptr<CAccessibleFocus> m_accessible;
    std::unique_ptr<keysender::CX11KeySender> m_keySender;
    std::unique_ptr<CSteadyClock> m_clock;
    std::unique_ptr<CProgramStarter> m_starter;
    std::unique_ptr<ie::BrowserConnection> m_browser;
    std::unique_ptr<ie::DevToolsAutomation> m_automation;
    std::unique_ptr<CWebLogin> m_webLogin;
    std::unique_ptr<CIeWebPageSource> m_webPages;

    std::unique_ptr<CProgram> m_program;

    // What belongs to the process around the program.
    std::unique_ptr<CScreenLockWatch> m_screenLock;
    std::unique_ptr<CHookLibrary> m_hooks;
    std::unique_ptr<CX11MessageFilter> m_messageFilter;
    std::unique_ptr<CWindowCloseWatcher> m_closeWatcher;
    std::unique_ptr<CIdleProcessor> m_idle;
    bool m_ending = false;
};

}  // namespace qk::app
