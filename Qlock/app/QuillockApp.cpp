#include "app/QuillockApp.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdio>

#include "app/AppAdapters.h"
#include "app/CommandActions.h"
#include "app/CommandLine.h"
#include "app/DocumentAdapter.h"
#include "app/FocusHandledSign.h"
#include "app/FrameDialogs.h"
#include "app/HookLibrary.h"
#include "app/IdleProcessor.h"
#include "app/InactivityClock.h"
#include "app/LoginMenu.h"
#include "app/LoginTreeChooser.h"
#include "app/MainFrame.h"
#include "app/RecentFileMenu.h"
#include "app/ScreenLockWatch.h"
#include "app/SecondInstance.h"
#include "app/StartupCodes.h"
#include "app/TerminationSignals.h"
#include "app/WebLogin.h"
#include "app/WindowCloseWatcher.h"
#include "app/MainViewAdapter.h"
#include "app/ModalFocusReturn.h"
#include "app/SenderDialogs.h"
#include "dialogs/LoginChoiceDialogs.h"
#include "docui/MessageBoxes.h"
#include "docui/QtDocumentUi.h"
#include "docui/ResourceText.h"
#include "mainview/QlkView.h"
#include "app/X11Messages.h"
#include "options/SettingsApplier.h"
#include "options/SettingsSheetRules.h"
#include "settings/SettingsSheet.h"
#include "DevToolsAutomation.h"
#include "iesupport/IeWebPageSource.h"
#include "common/program_folder.h"
#include "common/user_data_folder.h"
#include "supportlog/IeSuppLog.h"
#include "common/resource_strings.h"
#include "database/PwdDatabase.h"
#include "document/QlkDoc.h"
#include "envelope/PwdCipher.h"
#include "hotkeys/X11HotkeyRegistrar.h"
#include "keysender/X11KeySender.h"
#include "loader/WindowPathLibrary.h"
#include "resources/ResourceLibrary.h"
#include "rsc/command_ids.h"
#include "rsc/dialog_ids.h"
#include "rsc/graphic_ids.h"
#include "rsc/string_ids.h"
#include "sender/KeyEngine.h"
#include "settings/IniSettingsStore.h"
#include "settings/XdgAutostartEntry.h"
#include "sharedarea/SharedArea.h"
#include "targets/AutoLogin.h"
#include "x11/AccessibleFocus.h"
#include "x11/X11WindowSystem.h"

#include <QtGui/qguiapplication_platform.h>
#include <X11/XKBlib.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace qk::app {

namespace {

constexpr int kApplyWithOpen = kApplyOpenDefault | kApplyHotkeys | kApplySkipOpenOnCard;  // 7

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

class COptionsSenderSettings final : public sender::ISenderSettings {
public:
    explicit COptionsSenderSettings(const COptions& options) : m_options(options) {}
    sender::SenderSettings Current() const override { return {m_options.SendSpeed, m_options.SendAlwChkPwdField != 0}; }

private:
    const COptions& m_options;
};

class CAreaOpener final : public IAreaOpener {
public:
    CSharedArea::OpenResult CreateOrOpen() override { return CSharedArea::CreateOrOpen(); }
};

}  // namespace

CQuillockApp::CQuillockApp(std::string commandLine)
    : m_commandLine(std::move(commandLine)),
      m_database(std::make_unique<CPwdDatabase>()),
      m_settingsStore(std::make_unique<CIniSettingsStore>(CIniSettingsStore::CurrentUserPath())),
      m_options(*m_settingsStore),
      m_windowPaths(std::make_unique<CWindowPathLibrary>()) {
    m_lock.SetDatabase(m_database.get());
    BuildCommands();
}

CQuillockApp::~CQuillockApp() {
    // The page functions must not reach the automation once it is gone.
    if (m_automation) ie::IeSetAutomation(nullptr);
}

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
    const uint32_t bitmaps[3] = {bitmap::kMenuApp, bitmap::kMenuWeb, bitmap::kMenuNote};
    for (int i = 0; i < 3; ++i)
        m_menuBitmaps[i] = QIcon(m_resources->ResourcePath(rsc::ResourceKind::kBitmap, bitmaps[i]));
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

    if (const int loaded = LoadOptions(); loaded != kStartOk) return loaded;
    m_uninstall = IsUninstallSwitch(m_commandLine);
    if (m_uninstall) m_secondInstanceState = kUninstallNoneRunning;
    if (const int settled = SettleSingleInstance(); settled != kStartOk || m_endAfterInit) return settled;

    // From here on a logout, Ctrl+C or kill ends the program through its normal exit.
    m_termination = std::make_unique<CTerminationSignals>();
    connect(m_termination.get(), &CTerminationSignals::Received, this, &CQuillockApp::OnTerminationSignal);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &CQuillockApp::OnCommitData, Qt::DirectConnection);
    // The session manager's Die reaches us as a request to quit.
    qApp->installEventFilter(this);

    if (const int created = CreateMainWindow(); created != kStartOk) return created;
    if (const int loaded = LoadLibraries(); loaded != kStartOk) return loaded;
    if (const int published = PublishSharedArea(); published != kStartOk) return published;

    // An empty database, then the default file when the settings ask for it,
    // and the hot keys; the main window stays hidden.
    m_document->NewDocument();
    // The hot keys are grabbed before the default database opens: once its name
    // shows, a hot key pressed must already reach us, not the window in front.
    m_applier->Apply(m_options, kApplyHotkeys);
    if (m_options.AutoReadAtStart) m_applier->Apply(m_options, kApplyWithOpen & ~kApplyHotkeys);
    // Without a tray host there is no icon to find the program by: the window shows instead.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        std::fprintf(stderr, "Quillock: no system tray; showing the main window\n");
        m_frame->SendCommand(cmd::kShowMainWindow);
    }
    if (previousForeground && m_windows->IsWindow(previousForeground) && !m_frame->isVisible())
        m_windows->SetForegroundWindow(previousForeground);
    if (!m_options.DatabaseOpen) {
        CDbAccess db(m_lock);
        if (db) {
            db->SetPath(LoadString(ids::kUnnamedDatabase));
            db->SetModified(0, true);
        }
    }
    RebuildLoginMenu();
    m_idle = std::make_unique<CIdleProcessor>([this](int counter) { return IdlePass(counter); });
    m_idle->Start();
    QTimer::singleShot(0, this, [this] { NoteCardStorageGone(); });
    return kStartOk;
}

void CQuillockApp::NoteCardStorageGone() {
    // Settings of an older version may name the smart card as the storage device.
    // No card storage exists: the file is used, said once, and the file is stored from now on.
    auto settings = m_settingsStore->OpenKey("Software\\Tarnwick\\Quillock\\Settings", false);
    const auto stored = settings ? settings->QueryValue("StorageDev") : std::nullopt;
    if (!stored || stored->data.size() < 4 || stored->data[0] != kStorageSmartCard) return;
    m_options.StorageDev = kStorageFile;
    m_options.SaveSettings(kSaveGeneral);
    ui::ShowMessage(m_frame.get(), ids::kMsgCardStorageGone, MessageIcon::kInformation);
}

int CQuillockApp::LoadOptions() {
    // The document exists before the settings are read: they may name the
    // database to open at start.
    m_autostart = std::make_unique<CXdgAutostartEntry>();
    m_foreground = std::make_unique<CForegroundAdapter>(*m_windows);
    m_hotkeys = std::make_unique<CX11HotkeyRegistrar>();
    m_documentUi = std::make_unique<ui::CQtDocumentUi>();
    m_document = std::make_unique<CQlkDoc>(m_lock, m_cipher, m_options, *m_documentUi);
    // The user's files (the debug storage files and the support log among them)
    // go to the user's data folder, made owner-only at the first start.
    EnsureUserDataFolder();
    m_document->SetProgramFolder(UserDataFolder());
    IeSetSuppLogFolder(UserDataFolder());
    m_document->SetOffersRecovery(true);
    m_documentAdapter = std::make_unique<CDocumentAdapter>(*m_document, m_options);
    m_opener = std::make_unique<CDefaultDatabaseOpener>(*m_document);
    m_applier = std::make_unique<CSettingsApplier>(*m_opener, *m_foreground, *m_hotkeys);
    if (!m_options.LoadSettings()) return kErrLoadSettings;
    // Files saved without a master password are encrypted under this passphrase.
    m_cipher.SetDefaultPassphrase(m_options.DefaultPassphrase.view());
    if (!m_options.LoadWindowPlacement()) return kErrLoadWindowPlacement;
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

int CQuillockApp::CreateMainWindow() {
    new CModalFocusReturn(this);  // the application object owns it
    auto trayMenu = LoadMenuResource(*m_resources, menu::kTray);
    if (!trayMenu || trayMenu->items.empty()) return kErrLoadLoginMenu;
    m_loginMenu = std::make_unique<CLoginMenu>(
        std::move(*trayMenu), CLoginMenu::KindIcons{m_menuBitmaps[0], m_menuBitmaps[1], m_menuBitmaps[2]});

    m_clock = std::make_unique<CSteadyClock>(CSteadyClock::SpeedFromEnvironment());
    m_accessible = std::make_unique<CAccessibleFocus>();
    m_keySender = std::make_unique<keysender::CX11KeySender>(*m_windows, *m_accessible);
    m_loginChooser = std::make_unique<CLoginTreeChooser>(m_lock);
    m_senderUi = std::make_unique<CSenderDialogs>(*m_loginChooser);
    m_senderSettings = std::make_unique<COptionsSenderSettings>(m_options);
    m_keyEngine = m_keySender->MakeKeyEngine(*m_senderUi, *m_senderSettings);
    m_loginSender = std::make_unique<CKeyEngineSender>(*m_keyEngine);
    m_retryTimer = std::make_unique<CQtRetryTimer>();
    m_starter = std::make_unique<CProgramStarter>();
    // Web logins go to the Chromium this program starts itself.
    // The "Browser" setting names it; QK_BROWSER (tests, one-off runs) wins over the setting.
    // Making the connection starts nothing: the browser starts on the first web login.
    ie::BrowserLaunchOptions browser = ie::BrowserOptionsFromEnvironment();
    if (browser.binary.empty()) browser.binary = m_options.Browser;
    m_browser = std::make_unique<ie::BrowserConnection>(browser);
    m_automation = std::make_unique<ie::DevToolsAutomation>(*m_browser);
    ie::IeSetAutomation(m_automation.get());
    m_webLogin = std::make_unique<CWebLogin>(*m_automation);
    m_webPages = std::make_unique<CIeWebPageSource>();

    // The handled windows: the automatic login skips them, the frame's login
    // handler adds the windows it logged into.
    m_handledWindows = std::make_unique<CHandledWindows>(*m_windows);
    m_handled = std::make_unique<CHandledAdapter>(*m_handledWindows);
    m_frame = std::make_unique<CMainFrame>(m_options, m_lock, *m_documentAdapter, m_commands, *m_windows, *m_resources,
                                           *m_clock, *m_loginMenu, *m_loginSender, m_keySender->Keys(), *m_handled,
                                           m_webLogin.get(), *m_starter, *m_loginChooser, KeyboardLockIndicators);
    m_database->SetCaptionObserver(m_frame.get());
    m_autoLogin = std::make_unique<CAutoLogin>(*m_windows, m_webPages.get(), m_lock, *m_documentAdapter,
                                               *m_handledWindows, *m_frame, m_retryTimer.get(), MainWindowId(),
                                               [&engine = *m_keyEngine] { return engine.Busy(); });
    AttachView();
    connect(m_hotkeys.get(), &CX11HotkeyRegistrar::HotkeyPressed, m_frame.get(), &CMainFrame::OnHotkey);
    // The view executes the login menu's entry items (3200 + index in the table).
    connect(m_loginMenu.get(), &CLoginMenu::EntryChosen, m_frame.get(), &CMainFrame::SendCommand);
    if (QMenu* file = m_frame->FileMenu()) {
        m_recentFiles = std::make_unique<CRecentFileMenu>(m_options, *file,
                                                          [this](const std::string& path) { OpenRecentFile(path); });
        m_document->AddObserver(m_recentFiles.get());
    }
    m_screenLock = std::make_unique<CScreenLockWatch>();
    connect(m_screenLock.get(), &CScreenLockWatch::Locked, m_frame.get(), &CMainFrame::OnScreenLocked);
    m_frame->AddTrayIcon();
    return kStartOk;
}

void CQuillockApp::AttachView() {
    static_cast<ui::CQtDocumentUi*>(m_documentUi.get())->SetParent(m_frame.get());
    m_viewHost = std::make_unique<CViewHost>(*m_frame, *m_autoLogin);
    const ui::ViewContext view(m_lock, *m_document, m_options, *m_frame, *m_windows, *m_viewHost, m_resources.get());
    auto adapter = std::make_unique<CMainViewAdapter>(view, *m_frame);
    m_document->AddObserver(&adapter->View());
    m_view = &adapter->View();
    m_frame->SetView(std::move(adapter));
}

uint32_t CQuillockApp::MainWindowId() const { return m_frame ? m_frame->NativeWindow() : 0; }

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
    connect(m_messageFilter.get(), &CX11MessageFilter::Activity, m_frame.get(), &CMainFrame::OnActivity);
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
            [this](uint32_t) { m_handledWindows->Contains(0); });
    // Commands of a second instance run after the current handler returned, as posted messages do.
    connect(m_messageFilter.get(), &CX11MessageFilter::Command, this, &CQuillockApp::OnRemoteCommand,
            Qt::QueuedConnection);
}

void CQuillockApp::OnUserFocus(uint32_t window) {
    HandleUserFocus(window);
    SignFocusHandled(MainWindowId(), window, m_windows ? m_windows->FrameWindow(window) : 0);
}

void CQuillockApp::HandleUserFocus(uint32_t window) {
    if (!m_autoLogin) return;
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
    m_autoLogin->TargetActivated(window);
}

void CQuillockApp::OnRemoteCommand(uint32_t command) {
    // Another instance may ask for exactly two things: show the window, or quit.
    if (command == cmd::kExit || command == cmd::kShowMainWindow) m_frame->SendCommand(command);
}

void CQuillockApp::OnTerminationSignal(int signal) {
    if (m_ending) return;
    std::fprintf(stderr, "Quillock: ending on signal %d\n", signal);
    EndKeepingChanges();
}

void CQuillockApp::EndKeepingChanges() {
    m_ending = true;
    if (!m_document->KeepChangesUnasked())
        std::fprintf(stderr, "Quillock: the unsaved changes could not be kept (the database has no file yet)\n");
    if (m_frame)
        m_frame->EndFromOutside();
    else
        QApplication::quit();
}

bool CQuillockApp::eventFilter(QObject* watched, QEvent* event) {
    // A quit the program did not start itself (the session manager ending the
    // session) goes the way of a termination signal: the changes are kept
    // without a question and the program ends through its normal exit. Left to
    // Qt, it would close the windows, and the main window refuses to close.
    if (watched == qApp && event->type() == QEvent::Quit && m_frame && !m_frame->Exiting() && !m_ending) {
        EndKeepingChanges();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CQuillockApp::OnCommitData(QSessionManager& manager) {
    if (!m_document->IsModified()) return;
    if (manager.allowsInteraction()) {
        // A cancel is told while the interaction is still ours: a release first
        // would tell the session manager to go on and then ask again to cancel.
        if (m_document->SaveModifiedPrompt(0) != 0)
            manager.release();
        else
            manager.cancel();
        return;
    }
    m_document->KeepChangesUnasked();
}

void CQuillockApp::RebuildLoginMenu() { m_loginMenu->Rebuild(m_lock, m_options, m_frame->Actions()); }

bool CQuillockApp::IdlePass(int counter) {
    if (counter == 0) m_frame->OnIdle();
    if (counter < 4) return true;
    bool more = m_frame->View() && m_frame->View()->DeferredWorkStep();
    if (!m_lock.InUse() && m_database->AppChanged()) {
        m_database->ClearAppChanged();
        RebuildLoginMenu();
    }
    return more;
}

void CQuillockApp::BuildCommands() {
    m_commands.On(cmd::kAbout, [this] { ShowAboutBox(m_frame.get(), kRevisionText, 0); })
        .On(cmd::kFileNew, [this] { m_document->NewDocument(); })
        .On(cmd::kFileOpen, [this] { m_document->OnFileOpen(); })
        .On(cmd::kBackToLastTarget, [this] { BackToLastTarget(); })
        .On(cmd::kAutoLoginCheck, [this] { m_autoLogin->AutoLoginCheck(); })
        .On(cmd::kSettings, [this] { RunSettingsSheet(); })
        .OnRange(cmd::kReloadResourcesFirst, cmd::kReloadResourcesLast, [this] { ReloadResources(); });
}

void CQuillockApp::BackToLastTarget() {
    const WindowHandle last = m_autoLogin ? m_autoLogin->LastTargetWindow() : 0;
    if (last && m_windows->IsWindow(last) && m_frame->isHidden()) m_windows->SetForegroundWindow(last);
}

void CQuillockApp::OpenRecentFile(const std::string& path) {
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        ui::ShowMessage(m_frame.get(), ids::kMsgRecentFileMissing, MessageIcon::kExclamation,
                        ui::FormatText(ids::kMsgRecentFileMissing, QString::fromStdString(path)));
        m_recentFiles->Remove(path);
        return;
    }
    if (m_document->SaveModifiedPrompt(0)) m_document->OpenDocument(path);
}

void CQuillockApp::RunSettingsSheet() {
    ui::CSettingsPS sheet(m_options, m_autostart->IsOn(), m_frame.get());
    m_document->RaiseBusy();  // no automatic login while the sheet is open
    const bool confirmed = sheet.exec() == QDialog::Accepted;
    m_document->LowerBusy();
    if (!confirmed) return;
    // Writing or removing the autostart entry may fail; the sheet goes on regardless.
    m_autostart->SetOn(sheet.AutostartWanted());
    const COptions before(m_options);
    // What changed while the sheet was open belongs to the run, not to the sheet.
    const uint32_t databaseOpen = m_options.DatabaseOpen;
    const uint32_t device = m_options.CurrentStorageDev;
    m_options = sheet.Options();
    m_options.DatabaseOpen = databaseOpen;
    m_options.CurrentStorageDev = device;
    m_options.SaveSettings(kSaveAll);
    int32_t mask = SheetApplyMask(before, m_options);
    // The new default database takes the open one's place: its unsaved changes
    // are saved or dropped as the user says first. Cancel keeps it open; the new
    // path is stored all the same and opens at the next start.
    if ((mask & kApplyOpenDefault) && !m_document->SaveModifiedPrompt(0)) mask &= ~kApplyOpenDefault;
    if (mask) m_applier->Apply(m_options, mask);
    m_document->UpdateAllViews();
    RebuildLoginMenu();
}

void CQuillockApp::ReloadResources() {
    // Always the one library; the number does not choose another.
    ResourceLibrary::LoadResult again = ResourceLibrary::LoadFromProgramFolder();
    if (again.library) {
        again.library->InstallAsStringSource();
        m_resources.swap(again.library);
    }
}

int CQuillockApp::ExitInstance(int loopCode) {
    if (m_options.OptionsChanged) m_options.SaveSettings(kSaveAll);
    if (m_hooks) m_hooks->RemoveHooks();
    if (m_frame) m_frame->RemoveTrayIcon();
    // Our browser ends with us, before the area goes: a copy started right
    // after must not find the profile still held by it.
    if (m_browser) m_browser->Shutdown();
    // The area goes first: a waiting "/u" instance sees us gone as soon as possible.
    m_sharedArea.reset();
    m_database->SetCaptionObserver(nullptr);
    if (m_view) m_document->RemoveObserver(m_view);
    // The recent-file menu lives in the frame's File menu: it goes before the frame.
    if (m_recentFiles) {
        m_document->RemoveObserver(m_recentFiles.get());
        m_recentFiles.reset();
    }
    m_screenLock.reset();
    m_frame.reset();
    m_hooks.reset();
    return m_secondInstanceState != 0 ? m_secondInstanceState : loopCode;
}

}  // namespace qk::app
