#pragma once
// CMainFrame: the program's main window. It lives hidden most of the time:
// hidden at start and when closed, shown from the tray icon, a command or a
// second start. It owns the bars, the tray icon, the 3-second timer, and runs
// the login requests posted to it.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

#include "common/CommandTable.h"
#include "database/DbCaptionObserver.h"
#include "login/LoginRequest.h"
#include "mainview/SecretClipboard.h"
#include "targets/WindowSystem.h"

class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace qk {
class CDbLock;
class COptions;
class ResourceLibrary;
}  // namespace qk
namespace qk::sender {
class IKeyOutput;
}

namespace qk {
struct WindowSize;
}

namespace qk::app {

class IClock;
class IFrameDocument;
class CLoginMenu;
class CLoginTreeChooser;
class IHandledWindows;
class IWebLogin;
class IProgramStarter;
class CInterchangeUi;
class ILoginSender;
class CCommandActions;
class CFrameBars;
class CLoginRequestHandler;
class CTrayIcon;
class IMainView;
class ILoginUi;

class CMainFrame final : public QMainWindow, public login::ILoginRequestSink, public IDbCaptionObserver {
    Q_OBJECT
public:
    // Caps Lock and Num Lock as the keyboard shows them.
    using LockIndicators = std::function<std::pair<bool, bool>()>;

    // What the window shows and keeps: the settings, the database and its document.
    struct Model {
        COptions& options;
        CDbLock& lock;
        IFrameDocument& document;
    };
    // The desktop it lives on.
    struct Desktop {
        IWindowSystem& windows;
        const ResourceLibrary& resources;
        const IClock& clock;
        sender::IKeyOutput& keys;       // the login-list hot key waits until its keys are released
        LockIndicators lockIndicators;  // empty: the status bar shows no lock keys
    };
    // What runs the login requests posted to it, and the tray's login menu.
    struct Logins {
        CLoginMenu& menu;
        ILoginSender& sender;
        IHandledWindows& handled;
        IWebLogin& web;
        IProgramStarter& starter;
        const CLoginTreeChooser& chooser;
    };

    // All borrowed for the frame's whole life; the application's commands come
    // last in the command routing.
    CMainFrame(const Model& model, const Desktop& desktop, const Logins& logins,
               const CCommandTable& applicationCommands);
    ~CMainFrame() override;

    // The view hosted as central widget (owned by the frame from now on).
    void SetView(std::unique_ptr<IMainView> view);
    IMainView* View() const { return m_view.get(); }
    CCommandActions& Actions() const { return *m_actions; }
    WindowHandle NativeWindow() const { return static_cast<WindowHandle>(const_cast<CMainFrame*>(this)->winId()); }

    // Routes a command: view, document, frame, application.
    void SendCommand(uint32_t id);
    const CCommandRouter& Router() const { return m_router; }
    void PostLoginRequest(std::unique_ptr<login::LoginRequest> request) override;
    // The database's "path[*] - title".
    void SetCaption(const std::string& caption) override { setWindowTitle(QString::fromStdString(caption)); }

    // Tray icon: adds it (the pending mark stays set when there is no tray yet).
    bool AddTrayIcon();
    void RemoveTrayIcon();
    bool TrayIconPresent() const;

    // Ends the program now, without a question (the changes were taken
    // care of): open dialogs close as if cancelled, the event loop ends.
    void EndFromOutside();
    // The program is on its way out (an exit command or EndFromOutside).
    bool Exiting() const { return m_exiting; }

    void OnHotkey(int id);
    void OnActivity();
    // Run by the application on every focus report of the hook library.
    void OnTabChanged(uint32_t kind);
    void RebuildToolBar();
    // The last activity time, for the inactivity close.
    int64_t LastActivity() const { return m_lastActivity; }
    void OnTimerTick();
    // The screen locked: the database closes as after inactivity (when the setting says so).
    void OnScreenLocked();
    // The first idle moment after a burst of events.
    void OnIdle();

    // What the main view asks of the frame.
    void SetPaneText(uint32_t pane, const QString& text);
    void StoreWindowSize();
    void OnColumnModeChanged(bool details);
    bool FillVariant1() const;
    QString SearchBoxText() const;
    void FocusSearchBox();
    // The first submenu of the view's popup menu, built with the shared actions.
    QMenu* ContextMenu();
    // The menu bar's first menu (File); null when the resource library has none.
    QMenu* FileMenu() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void BuildCommands();
    void ChooseIconSet(uint32_t id);
    void Exit();
    void ShowMainWindow();
    void AutoClose();
    // A login hot key found nothing to type: no database open, or no login in the slot.
    // Says so in the tray, unless a dialog (a password prompt) is up.
    bool NothingToType(int hotkey);
    void HideToTray(bool withEffect);
    // The close rules: hide after the save prompt, or end the program when exiting.
    void RunCloseRules(bool withEffect);
    void ShowHidingEffect();
    void OpenAddress(uint32_t stringId);
    void UseFileStorage();
    void PasswordToClipboard();
    void AboutMaker();
    void SizeForMode();
    // The size of the current column mode's window.
    WindowSize ModeSize() const;
    void UpdateStatusIndicators();
    void UpdateStorageMenuText();

    COptions& m_options;
    CDbLock& m_lock;
    IFrameDocument& m_document;
    IWindowSystem& m_windows;
    const ResourceLibrary& m_resources;
    const IClock& m_clock;
    sender::IKeyOutput& m_keyOutput;
    LockIndicators m_lockIndicators;
    CCommandTable m_commands;
    CCommandRouter m_router;  // view, document, frame, application
    std::unique_ptr<CInterchangeUi> m_interchange;
    std::unique_ptr<CCommandActions> m_actions;
    std::unique_ptr<CFrameBars> m_bars;
    std::unique_ptr<IMainView> m_view;
    std::unique_ptr<ILoginUi> m_loginUi;
    std::unique_ptr<CLoginRequestHandler> m_loginHandler;
    CTrayIcon* m_tray = nullptr;  // owned as a child
    QTimer* m_timer = nullptr;
    int64_t m_lastActivity = 0;
    bool m_exiting = false;
    bool m_autoClosing = false;
    bool m_closeRulesRunning = false;
    bool m_closeAccepted = false;  // the exit passed its prompts: the next close is real
    std::unique_ptr<QMenu> m_contextMenu;
    ui::CSecretClipboard m_secretClipboard;  // "Password to clipboard"
};

}  // namespace qk::app
