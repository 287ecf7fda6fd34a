#include "app/Program.h"

#include <QFileInfo>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

#include "app/FrameDialogs.h"
#include "app/RecentFileMenu.h"
#include "app/ResourceMenus.h"
#include "app/StartupCodes.h"
#include "common/resource_strings.h"
#include "docui/MessageBoxes.h"
#include "docui/ResourceText.h"
#include "mainview/QlkView.h"
#include "options/SettingsSheetRules.h"
#include "resources/ResourceLibrary.h"
#include "rsc/command_ids.h"
#include "rsc/graphic_ids.h"
#include "rsc/string_ids.h"
#include "settings/SettingsSheet.h"

namespace qk::app {

namespace {

constexpr int kApplyWithOpen = kApplyOpenDefault | kApplyHotkeys | kApplySkipOpenOnCard;

// The tray's menu; an empty one when the resource library has none (the build then fails).
MenuNode TrayMenu(const ResourceLibrary& resources) {
    auto menu = LoadMenuResource(resources, menu::kTray);
    return menu ? std::move(*menu) : MenuNode{};
}

CLoginMenu::KindIcons MenuIcons(const ResourceLibrary& resources) {
    const auto icon = [&](uint32_t id) { return QIcon(resources.ResourcePath(rsc::ResourceKind::kBitmap, id)); };
    return {icon(bitmap::kMenuApp), icon(bitmap::kMenuWeb), icon(bitmap::kMenuNote)};
}

}  // namespace

CProgram::CProgram(const ProgramPlatform& platform)
    : m_platform(platform),
      m_options(platform.settings),
      m_document(m_lock, m_cipher, m_options, m_documentUi),
      m_buildResult(ReadSettings()),
      m_documentAdapter(m_document, m_options),
      m_opener(m_document),
      m_foreground(platform.windows),
      m_applier(m_opener, m_foreground, platform.hotkeys),
      m_loginChooser(m_lock),
      m_senderUi(m_loginChooser),
      m_senderSettings(m_options),
      m_keyEngine(platform.windows, platform.keys.keys, platform.keys.focus, platform.keys.passwordProbe, m_senderUi,
                  platform.keys.sleeper, m_senderSettings, static_cast<uint32_t>(getpid())),
      m_loginSender(m_keyEngine),
      m_handledWindows(platform.windows),
      m_handled(m_handledWindows),
      m_loginMenu(TrayMenu(platform.resources), MenuIcons(platform.resources)),
      m_frame({m_options, m_lock, m_documentAdapter},
              {platform.windows, platform.resources, platform.clock, platform.keys.keys, platform.lockIndicators},
              {m_loginMenu, m_loginSender, m_handled, platform.web, platform.starter, m_loginChooser}, m_commands),
      // The automatic login posts its requests to the frame and never types into it.
      m_autoLogin(platform.windows, &platform.webPages, m_lock, m_documentAdapter, m_handledWindows, m_frame,
                  &m_retryTimer, m_frame.NativeWindow(), [this] { return m_keyEngine.Busy(); }),
      m_viewHost(m_frame, m_autoLogin) {
    if (m_buildResult == kStartOk && TrayMenu(platform.resources).items.empty()) m_buildResult = kErrLoadLoginMenu;
    m_documentUi.SetParent(&m_frame);
    m_database.SetCaptionObserver(&m_frame);
    auto view = MakeView();
    m_viewAdapter = view.get();
    m_document.AddObserver(&View());
    m_frame.SetView(std::move(view));
    // The view runs the login menu's entry items (3200 + index in the table).
    QObject::connect(&m_loginMenu, &CLoginMenu::EntryChosen, &m_frame, &CMainFrame::SendCommand);
    if (QMenu* file = m_frame.FileMenu()) {
        m_recentFiles = std::make_unique<CRecentFileMenu>(m_options, *file,
                                                          [this](const std::string& path) { OpenRecentFile(path); });
        m_document.AddObserver(m_recentFiles.get());
    }
    BuildCommands();
}

CProgram::~CProgram() {
    m_database.SetCaptionObserver(nullptr);
    m_document.RemoveObserver(&View());
    // The recent-file menu lives in the frame's File menu: it goes before the frame.
    if (m_recentFiles) m_document.RemoveObserver(m_recentFiles.get());
    m_recentFiles.reset();
}

int CProgram::ReadSettings() {
    // The user's files (the debug storage files among them) go to the user's folder.
    m_document.SetProgramFolder(m_platform.userFolder);
    m_document.SetOffersRecovery(true);
    if (!m_options.LoadSettings()) return kErrLoadSettings;
    // Files saved without a master password are encrypted under this passphrase.
    m_cipher.SetDefaultPassphrase(m_options.DefaultPassphrase.view());
    if (!m_options.LoadWindowPlacement()) return kErrLoadWindowPlacement;
    return kStartOk;
}

std::unique_ptr<CMainViewAdapter> CProgram::MakeView() {
    ui::ViewContext view(m_lock, m_document, m_options, m_frame, m_platform.windows, m_viewHost, &m_platform.resources);
    view.browser = m_platform.browser;
    return std::make_unique<CMainViewAdapter>(view, m_frame);
}

void CProgram::Start(WindowHandle previousForeground) {
    m_document.NewDocument();
    // The hot keys are grabbed before the default database opens: once its name
    // shows, a hot key pressed must already reach us, not the window in front.
    m_applier.Apply(m_options, kApplyHotkeys);
    if (m_options.AutoReadAtStart) m_applier.Apply(m_options, kApplyWithOpen & ~kApplyHotkeys);
    // Without a tray host there is no icon to find the program by: the window shows instead.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        std::fprintf(stderr, "Quillock: no system tray; showing the main window\n");
        m_frame.SendCommand(cmd::kShowMainWindow);
    }
    IWindowSystem& windows = m_platform.windows;
    if (previousForeground && windows.IsWindow(previousForeground) && !m_frame.isVisible())
        windows.SetForegroundWindow(previousForeground);
    if (!m_options.DatabaseOpen) {
        CDbAccess db(m_lock);
        if (db) {
            db->SetPath(LoadString(ids::kUnnamedDatabase));
            db->SetModified(0, true);
        }
    }
    RebuildLoginMenu();
    QTimer::singleShot(0, &m_frame, [this] { NoteCardStorageGone(); });
}

void CProgram::NoteCardStorageGone() {
    // Settings of an older version may name the smart card as the storage device.
    // No card storage exists: the file is used, said once, and the file is stored from now on.
    auto settings = m_platform.settings.OpenKey("Software\\Tarnwick\\Quillock\\Settings", false);
    const auto stored = settings ? settings->QueryValue("StorageDev") : std::nullopt;
    if (!stored || stored->data.size() < 4 || stored->data[0] != kStorageSmartCard) return;
    m_options.StorageDev = kStorageFile;
    m_options.SaveSettings(kSaveGeneral);
    ui::ShowMessage(&m_frame, ids::kMsgCardStorageGone, MessageIcon::kInformation);
}

void CProgram::RebuildLoginMenu() { m_loginMenu.Rebuild(m_lock, m_options, m_frame.Actions()); }

bool CProgram::IdlePass(int counter) {
    if (counter == 0) m_frame.OnIdle();
    if (counter < 4) return true;
    const bool more = m_viewAdapter->DeferredWorkStep();
    if (!m_lock.InUse() && m_database.AppChanged()) {
        m_database.ClearAppChanged();
        RebuildLoginMenu();
    }
    return more;
}

void CProgram::BuildCommands() {
    m_commands.On(cmd::kAbout, [this] { ShowAboutBox(&m_frame, kRevisionText, 0); })
        .On(cmd::kFileNew, [this] { m_document.NewDocument(); })
        .On(cmd::kFileOpen, [this] { m_document.OnFileOpen(); })
        .On(cmd::kBackToLastTarget, [this] { BackToLastTarget(); })
        .On(cmd::kAutoLoginCheck, [this] { m_autoLogin.AutoLoginCheck(); })
        .On(cmd::kSettings, [this] { RunSettingsSheet(); })
        // Always the one library, already loaded: it becomes the source of the texts again.
        .OnRange(cmd::kReloadResourcesFirst, cmd::kReloadResourcesLast,
                 [this] { m_platform.resources.InstallAsStringSource(); });
}

void CProgram::BackToLastTarget() {
    const WindowHandle last = m_autoLogin.LastTargetWindow();
    if (last && m_platform.windows.IsWindow(last) && m_frame.isHidden()) m_platform.windows.SetForegroundWindow(last);
}

void CProgram::OpenRecentFile(const std::string& path) {
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        ui::ShowMessage(&m_frame, ids::kMsgRecentFileMissing, MessageIcon::kExclamation,
                        ui::FormatText(ids::kMsgRecentFileMissing, QString::fromStdString(path)));
        m_recentFiles->Remove(path);
        return;
    }
    if (m_document.SaveModifiedPrompt(0)) m_document.OpenDocument(path);
}

void CProgram::RunSettingsSheet() {
    ui::CSettingsPS sheet(m_options, m_platform.autostart.IsOn(), &m_frame);
    m_document.RaiseBusy();  // no automatic login while the sheet is open
    const bool confirmed = sheet.exec() == QDialog::Accepted;
    m_document.LowerBusy();
    if (!confirmed) return;
    // Writing or removing the autostart entry may fail; the sheet goes on regardless.
    m_platform.autostart.SetOn(sheet.AutostartWanted());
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
    if ((mask & kApplyOpenDefault) && !m_document.SaveModifiedPrompt(0)) mask &= ~kApplyOpenDefault;
    if (mask) m_applier.Apply(m_options, mask);
    m_document.UpdateAllViews();
    RebuildLoginMenu();
}

}  // namespace qk::app
