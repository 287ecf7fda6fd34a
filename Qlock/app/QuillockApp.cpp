#include "app/QuillockApp.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <cstdio>
#include <cstring>

#include "DevToolsAutomation.h"
#include "app/AppAdapters.h"
#include "app/CommandLine.h"
#include "app/FocusHandledSign.h"
#include "app/HookLibrary.h"
#include "app/IdleProcessor.h"
#include "app/InactivityClock.h"
#include "app/ModalFocusReturn.h"
#include "app/Program.h"
#include "app/ScreenLockWatch.h"
#include "app/SecondInstance.h"
#include "app/StartupCodes.h"
#include "app/TerminationSignals.h"
#include "app/WebLogin.h"
#include "app/WindowCloseWatcher.h"
#include "app/X11Messages.h"
#include "common/program_folder.h"
#include "common/resource_strings.h"
#include "common/user_data_folder.h"
#include "hotkeys/X11HotkeyRegistrar.h"
#include "iesupport/IeWebPageSource.h"
#include "keysender/X11KeySender.h"
#include "loader/WindowPathLibrary.h"
#include "resources/ResourceLibrary.h"
#include "rsc/command_ids.h"
#include "rsc/string_ids.h"
#include "settings/IniSettingsStore.h"
#include "settings/XdgAutostartEntry.h"
#include "sharedarea/SharedArea.h"
#include "supportlog/IeSuppLog.h"
#include "x11/AccessibleFocus.h"
#include "x11/X11WindowSystem.h"

#include <QtGui/qguiapplication_platform.h>
#include <X11/XKBlib.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace qk::app {

namespace {

QString AppTitle() {
    const std::string t = LoadString(ids::kAppTitle);
    return t.empty() ? QStringLiteral("Quillock") : QString::fromStdString(t.substr(0, t.find('\n')));
}

Display* QtDisplay() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

std::pair<bool, bool> KeyboardLockIndicators() {
    unsigned state = 0;
    if (Display* display = QtDisplay()) XkbGetIndicatorState(display, XkbUseCoreKbd, &state);
    // The core keyboard's indicators: bit 0 Caps Lock, bit 1 Num Lock.
    return {(state & 1) != 0, (state & 2) != 0};
}

// The "Browser" setting, read before the program reads all of its settings:
// the browser connection is one of the services the program is built over.
std::string BrowserSetting(ISettingsStore& store) {
    COptions options(store);
    return options.LoadSettings() ? options.Browser : std::string();
}

class CAreaOpener final : public IAreaOpener {
public:
    CSharedArea::OpenResult CreateOrOpen() override { return CSharedArea::CreateOrOpen(); }
};

}  // namespace

CQuillockApp::CQuillockApp(std::string commandLine)
    : m_commandLine(std::move(commandLine)), m_windowPaths(std::make_unique<CWindowPathLibrary>()) {}

CQuillockApp::~CQuillockApp() { m_program.reset(); }

void CQuillockApp::ReportStartupError(int code) {
    char text[512];
    std::snprintf(text, sizeof text, ids::kStartupErrorFormat, LoadString(ids::kStartupError).c_str(), code);
    std::fprintf(stderr, "Quillock: %s\n", text);
    QMessageBox box(QMessageBox::Critical, AppTitle(), QString::fromUtf8(text), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("startupError"));
    box.exec();
}

int CQuillockApp::LoadResources() {
    m_resources.reset();
    ResourceLibrary::LoadResult loaded = ResourceLibrary::LoadFromProgramFolder();
    if (!loaded.library) {
        std::fprintf(stderr, "Quillock: Error loading resource (%s)\n", loaded.error.c_str());
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Quillock"), QStringLiteral("Error loading resource"),
                        QMessageBox::Ok);
        box.setObjectName(QStringLiteral("resourceError"));
        box.exec();
        return kExitNoResources;
    }
    m_resources = std::move(loaded.library);
    m_resources->InstallAsStringSource();
    return kStartOk;
}

int CQuillockApp::InitInstance() {
    // The resource library comes first: every text the program shows is in it.
    if (LoadResources() != kStartOk) {
        m_endAfterInit = true;
        m_secondInstanceState = kExitNoResources;
        return kStartOk;
    }
    QApplication::setApplicationDisplayName(AppTitle());
    // The window in front before we started gets the focus back at the end.
    m_windows = std::make_unique<CX11WindowSystem>(m_windowPaths.get());
    const WindowHandle previousForeground = m_windows->ForegroundWindow();

    m_uninstall = IsUninstallSwitch(m_commandLine);
    if (m_uninstall) m_secondInstanceState = kUninstallNoneRunning;
    if (const int settled = SettleSingleInstance(); settled != kStartOk || m_endAfterInit) return settled;

    // From here on a logout, Ctrl+C or kill ends the program through its normal exit.
    m_termination = std::make_unique<CTerminationSignals>();
    connect(m_termination.get(), &CTerminationSignals::Received, this, &CQuillockApp::OnTerminationSignal);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &CQuillockApp::OnCommitData, Qt::DirectConnection);
    // The session manager's Die reaches us as a request to quit.
    qApp->installEventFilter(this);

    if (const int built = BuildProgram(); built != kStartOk) return built;
    if (const int loaded = LoadLibraries(); loaded != kStartOk) return loaded;
    if (const int published = PublishSharedArea(); published != kStartOk) return published;

    m_program->Start(previousForeground);
    m_idle = std::make_unique<CIdleProcessor>([this](int counter) { return m_program->IdlePass(counter); });
    m_idle->Start();
    return kStartOk;
}

int CQuillockApp::SettleSingleInstance() {
    CSharedArea::OpenResult opened = CSharedArea::CreateOrOpen();
    if (!opened.area) return kErrCreateSharedArea;
    if (opened.existed) {
        CX11InstanceLink link(QtDisplay());
        CAreaOpener opener;
        SecondInstanceOutcome outcome =
            SettleWithRunningInstance(std::move(opened.area), m_secondInstanceState, link, opener);
        m_secondInstanceState = outcome.state;
        if (!outcome.area) {
            m_endAfterInit = true;
            return outcome.result;
        }
        opened.area = std::move(outcome.area);
    }
    if (m_uninstall) {
        m_endAfterInit = true;
        return kStartOk;
    }
    m_sharedArea = std::move(opened.area);
    return kStartOk;
}

int CQuillockApp::BuildProgram() {
    new CModalFocusReturn(this);  // the application object owns it
    m_settingsStore = std::make_unique<CIniSettingsStore>(CIniSettingsStore::CurrentUserPath());
    m_autostart = std::make_unique<CXdgAutostartEntry>();
    m_hotkeys = std::make_unique<CX11HotkeyRegistrar>();
    m_accessible = std::make_unique<CAccessibleFocus>();
    m_keySender = std::make_unique<keysender::CX11KeySender>(*m_windows, *m_accessible);
    m_clock = std::make_unique<CSteadyClock>(CSteadyClock::SpeedFromEnvironment());
    m_starter = std::make_unique<CProgramStarter>();
    // Web logins go to the Chromium this program starts itself, on the first
    // web login: making the connection starts nothing. The "Browser" setting
    // names it; QK_BROWSER (tests, one-off runs) wins over the setting.
    ie::BrowserLaunchOptions browser = ie::BrowserOptionsFromEnvironment();
    if (browser.binary.empty()) browser.binary = BrowserSetting(*m_settingsStore);
    m_browser = std::make_unique<ie::BrowserConnection>(browser);
    m_automation = std::make_unique<ie::DevToolsAutomation>(*m_browser);
    m_webLogin = std::make_unique<CWebLogin>(*m_automation);
    m_webPages = std::make_unique<CIeWebPageSource>(*m_automation);
    // The user's files (the debug storage files and the support log among them)
    // go to the user's data folder, made owner-only at the first start.
    EnsureUserDataFolder();
    IeSetSuppLogFolder(UserDataFolder());

    m_program = std::make_unique<CProgram>(ProgramPlatform{
        .windows = *m_windows,
        .resources = *m_resources,
        .settings = *m_settingsStore,
        .autostart = *m_autostart,
        .hotkeys = *m_hotkeys,
        .keys = m_keySender->Platform(),
        .web = *m_webLogin,
        .webPages = *m_webPages,
        .starter = *m_starter,
        .clock = *m_clock,
        .lockIndicators = KeyboardLockIndicators,
        .userFolder = UserDataFolder(),
        .browser = m_automation.get(),
    });
    if (const int built = m_program->BuildResult(); built != kStartOk) return built;

    CMainFrame& frame = m_program->Frame();
    connect(m_hotkeys.get(), &CX11HotkeyRegistrar::HotkeyPressed, &frame, &CMainFrame::OnHotkey);
    m_screenLock = std::make_unique<CScreenLockWatch>();
    connect(m_screenLock.get(), &CScreenLockWatch::Locked, &frame, &CMainFrame::OnScreenLocked);
    frame.AddTrayIcon();
    return kStartOk;
}

uint32_t CQuillockApp::MainWindowId() const { return m_program ? m_program->Frame().NativeWindow() : 0; }

int CQuillockApp::LoadLibraries() {
    const std::string folder = ProgramFolder();
    switch (m_windowPaths->Load(folder)) {
    case CWindowPathLibrary::LoadResult::Loaded:
        break;
    case CWindowPathLibrary::LoadResult::LibraryMissing:
        return kErrWindowPathLibrary;
    case CWindowPathLibrary::LoadResult::ExportMissing:
        return kErrWindowPathExport;
    }
    m_hooks = std::make_unique<CHookLibrary>();
    return m_hooks->Load(folder);
}

int CQuillockApp::PublishSharedArea() {
    hook::SharedAreaLayout* area = m_sharedArea->MapForWriting();
    if (!area) return kErrMapSharedAreaForWriting;
    std::memset(area, 0, hook::kSharedAreaHeaderSize);
    ConnectNotifications();
    const MessageAtoms atoms = InternMessageAtoms(QtDisplay());
    const uint32_t window = MainWindowId();
    area->notifyWindow = window;
    area->userFocusMessage = atoms.userFocus;
    area->activityMessage = atoms.activity;
    area->mainWindow = window;
    if (const int installed = m_hooks->InstallHooks(); installed != kStartOk) return installed;
    area->cbtHook = m_hooks->Handle(0);
    area->keyboardHook = m_hooks->Handle(1);
    area->mouseHook = m_hooks->Handle(2);
    hook::SetReady(*area, true);
    return kStartOk;
}

void CQuillockApp::ConnectNotifications() {
    m_messageFilter = std::make_unique<CX11MessageFilter>(InternMessageAtoms(QtDisplay()));
    qApp->installNativeEventFilter(m_messageFilter.get());
    connect(m_messageFilter.get(), &CX11MessageFilter::UserFocus, this, &CQuillockApp::OnUserFocus);
    connect(m_messageFilter.get(), &CX11MessageFilter::Activity, &m_program->Frame(), &CMainFrame::OnActivity);
    // Windows of ours are those in the id range of Qt's connection.
    uint32_t idBase = 0, idMask = 0;
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection()) {
        const xcb_setup_t* setup = xcb_get_setup(x11->connection());
        idBase = setup->resource_id_base;
        idMask = setup->resource_id_mask;
    }
    m_closeWatcher = std::make_unique<CWindowCloseWatcher>(idBase, idMask, static_cast<uint32_t>(getpid()));
    // Walking the handled list drops the windows that are gone.
    connect(m_closeWatcher.get(), &CWindowCloseWatcher::WindowClosed, this,
            [this](uint32_t) { m_program->HandledWindows().Contains(0); });
    // Commands of a second instance run after the current handler returned, as posted messages do.
    connect(m_messageFilter.get(), &CX11MessageFilter::Command, this, &CQuillockApp::OnRemoteCommand,
            Qt::QueuedConnection);
}

void CQuillockApp::OnUserFocus(uint32_t window) {
    HandleUserFocus(window);
    SignFocusHandled(MainWindowId(), window, m_windows.get());
}

void CQuillockApp::HandleUserFocus(uint32_t window) {
    if (!m_program) return;
    // The program's own dialogs (the login list, a message) are never a target:
    // a login chosen in the list goes to the window in front before it.
    if (window != MainWindowId() && m_closeWatcher->IsOwnWindow(window) &&
        m_windows->TopLevelWindow(window) != MainWindowId())
        return;
    // X11 hands a closed window's id to the next client's windows, so the
    // handled list must drop a closed window before a new one can take over
    // its id: every focused window is watched for its end.
    if (window != MainWindowId() && !m_closeWatcher->IsOwnWindow(window)) {
        m_closeWatcher->Watch(m_windows->FrameWindow(window));
        m_closeWatcher->Watch(m_windows->TopLevelWindow(window));
    }
    m_program->AutoLogin().TargetActivated(window);
}

void CQuillockApp::OnRemoteCommand(uint32_t command) {
    // Another instance may ask for exactly two things: show the window, or quit.
    if (command == cmd::kExit || command == cmd::kShowMainWindow) m_program->Frame().SendCommand(command);
}

void CQuillockApp::OnTerminationSignal(int signal) {
    if (m_ending) return;
    std::fprintf(stderr, "Quillock: ending on signal %d\n", signal);
    EndKeepingChanges();
}

void CQuillockApp::EndKeepingChanges() {
    m_ending = true;
    if (!m_program) {
        QApplication::quit();
        return;
    }
    if (!m_program->Document().KeepChangesUnasked())
        std::fprintf(stderr, "Quillock: the unsaved changes could not be kept (the database has no file yet)\n");
    m_program->Frame().EndFromOutside();
}

bool CQuillockApp::eventFilter(QObject* watched, QEvent* event) {
    // A quit the program did not start itself (the session manager ending the
    // session) goes the way of a termination signal: the changes are kept
    // without a question and the program ends through its normal exit. Left to
    // Qt, it would close the windows, and the main window refuses to close.
    if (watched == qApp && event->type() == QEvent::Quit && m_program && !m_program->Frame().Exiting() && !m_ending) {
        EndKeepingChanges();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CQuillockApp::OnCommitData(QSessionManager& manager) {
    if (!m_program) return;
    CQlkDoc& document = m_program->Document();
    if (!document.IsModified()) return;
    if (manager.allowsInteraction()) {
        // A cancel is told while the interaction is still ours: a release first
        // would tell the session manager to go on and then ask again to cancel.
        if (document.SaveModifiedPrompt(0) != 0)
            manager.release();
        else
            manager.cancel();
        return;
    }
    document.KeepChangesUnasked();
}

int CQuillockApp::ExitInstance(int loopCode) {
    if (m_program) {
        COptions& options = m_program->Options();
        if (options.OptionsChanged) options.SaveSettings(kSaveAll);
    }
    if (m_hooks) m_hooks->RemoveHooks();
    if (m_program) m_program->Frame().RemoveTrayIcon();
    // The area goes first: a waiting "/u" instance sees us gone as soon as possible.
    m_sharedArea.reset();
    // Then our browser ends with us (after the area: "/u" waits only a second,
    // and a browser may take longer to close).
    if (m_browser) m_browser->Shutdown();
    m_screenLock.reset();
    m_program.reset();
    m_hooks.reset();
    return m_secondInstanceState != 0 ? m_secondInstanceState : loopCode;
}

}  // namespace qk::app
