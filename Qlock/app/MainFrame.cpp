/*
 * Ties the main window to the document, the view, the tray icon and the login handler. Menu items,
 * tool buttons, hot keys and the tray all end in SendCommand, which asks the router's command
 * tables and then refreshes the actions. Closing, hiding and leaving the program share
 * RunCloseRules, steered by a few flags, since its questions run event loops in which further
 * requests can arrive. A timer drives the status bar and the inactivity close. Login requests come
 * in as posted events and are worked off one by one from the event loop.
 */
#include "app/MainFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QScopeGuard>
#include <QLabel>
#include <QThread>
#include <QMenu>
#include <QMenuBar>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include "app/CommandActions.h"
#include "database/DbLock.h"
#include "database/PwdDatabase.h"
#include "docui/ResourceText.h"
#include "app/FrameBars.h"
#include "app/InterchangeUi.h"
#include "app/FrameDialogs.h"
#include "app/FrameDocument.h"
#include "app/FrameLoginUi.h"
#include "app/InactivityClock.h"
#include "app/LoginMenu.h"
#include "app/LoginRequestEvent.h"
#include "app/LoginRequestHandler.h"
#include "app/MainView.h"
#include "app/ResourceMenus.h"
#include "app/TrayIcon.h"
#include "common/resource_strings.h"
#include "database/EntryKinds.h"
#include "generator/GeneratorDialog.h"
#include "options/HotkeyRegistrar.h"
#include "options/Options.h"
#include "resources/ResourceLibrary.h"
#include "rsc/command_ids.h"
#include "rsc/graphic_ids.h"
#include "rsc/string_ids.h"
#include "sender/KeyEngine.h"
#include "sender/SenderServices.h"

namespace qk::app {

namespace {

constexpr int kTimerPeriodMs = 3000;
constexpr int kRaiseDelayMs = 100;
constexpr int kMinWidth = 300;
constexpr int kMinHeight = 250;
constexpr int kHideEffectMs = 250;
constexpr uint32_t kReleasePollMs = 10;

// These are positions in the table list that the constructor gives to m_router, so both must keep
// the same order.
enum RouterSlot : size_t { kViewSlot, kDocumentSlot, kFrameSlot, kApplicationSlot };

}  // namespace

// The order matters: the bars and menus are built on m_actions, and a saved layout can be restored
// only once the bars exist. The view's slot in the router stays null until SetView fills it.
CMainFrame::CMainFrame(const Model& model, const Desktop& desktop, const Logins& logins,
                       const CCommandTable& applicationCommands)
    : m_options(model.options),
      m_lock(model.lock),
      m_document(model.document),
      m_windows(desktop.windows),
      m_resources(desktop.resources),
      m_clock(desktop.clock),
      m_keyOutput(desktop.keys),
      m_lockIndicators(desktop.lockIndicators),
      m_router({nullptr, &model.document.Commands(), &m_commands, &applicationCommands}),
      m_interchange(std::make_unique<CInterchangeUi>(this, model.lock, model.document)) {
    BuildCommands();
    setObjectName(QStringLiteral("mainFrame"));
    const std::string title = LoadString(ids::kAppTitle);
    // Only the part before the first line break is the title. Without a break, find returns npos
    // and substr keeps the whole text.
    setWindowTitle(QString::fromStdString(title.substr(0, title.find('\n'))));
    setWindowIcon(QIcon(m_resources.ResourcePath(rsc::ResourceKind::kIcon, icon::kMainFrame)));
    setMinimumSize(kMinWidth, kMinHeight);
    setDockNestingEnabled(true);

    m_actions = std::make_unique<CCommandActions>(m_router, [this](uint32_t id) { SendCommand(id); });
    m_bars = std::make_unique<CFrameBars>(this, *m_actions, m_resources, m_options);
    // The view's quick search (1145) reads the box and keeps the history.
    connect(m_bars.get(), &CFrameBars::SearchRequested, this,
            [this](const QString&) { SendCommand(cmd::kQuickSearch); });
    if (auto mainMenu = LoadMenuResource(m_resources, menu::kMain)) {
        FillMenuBar(menuBar(), *mainMenu, *m_actions);
        // value(0) gives a null action for an empty menu bar instead of reading past the end.
        if (QAction* first = menuBar()->actions().value(0); first && first->menu())
            connect(first->menu(), &QMenu::aboutToShow, this, &CMainFrame::UpdateStorageMenuText);
        UpdateStorageMenuText();
    }
    RebuildToolBar();
    SizeForMode();
    m_bars->ShowKindBar(kKindWeb);
    if (!m_options.DockState.empty()) {
        // Qt puts back only bars that already exist, matching them by object name; so this has to
        // follow the building of the bars.
        restoreState(QByteArray(reinterpret_cast<const char*>(m_options.DockState.data()),
                                static_cast<qsizetype>(m_options.DockState.size())));
        m_bars->AdoptRestoredKindBar();
    }

    // The start counts as activity; otherwise the first tick would measure from an unset time.
    m_lastActivity = m_clock.NowSeconds();
    m_timer = new QTimer(this);
    m_timer->setInterval(kTimerPeriodMs);
    connect(m_timer, &QTimer::timeout, this, &CMainFrame::OnTimerTick);
    m_timer->start();

    m_tray = new CTrayIcon(this, m_resources, &logins.menu, *m_actions, [this](uint32_t id) { SendCommand(id); });
    m_loginUi = std::make_unique<CFrameLoginUi>(this, logins.chooser);
    m_loginHandler =
        std::make_unique<CLoginRequestHandler>(m_lock, logins.sender, m_windows, logins.handled, &logins.web,
                                               *m_loginUi, logins.starter, m_document, m_options.WebPageTout);
    UpdateStatusIndicators();
}

// The tray icon and the timer are shut down first, so neither calls into a half-destroyed frame.
// takeCentralWidget returns null if no view was set, which delete accepts.
CMainFrame::~CMainFrame() {
    m_tray->Remove();
    if (m_timer) m_timer->stop();
    // The view goes first, while the bars it reports to still exist.
    delete takeCentralWidget();
    m_view.reset();
}

void CMainFrame::SetView(std::unique_ptr<IMainView> view) {
    m_view = std::move(view);
    setCentralWidget(m_view->Widget());
    m_router.SetTable(kViewSlot, &m_view->Commands());
    m_actions->InstallShortcuts(this);
    m_view->OnTabChanged([this](uint32_t kind) { OnTabChanged(kind); });
    // Called once by hand so that the kind bar fits the tab the view already shows.
    OnTabChanged(m_view->CurrentKind());
}

void CMainFrame::SendCommand(uint32_t id) {
    // The actions are refreshed only when some table carried the command out.
    if (m_router.Execute(id)) m_actions->UpdateAll();
}

void CMainFrame::BuildCommands() {
    using namespace cmd;
    const auto always = [] { return EnabledIf(true); };
    // Each registration names a command, what it does, and a function that reports its state. That
    // state is asked for at each update and not stored, so menus and buttons follow the options
    // and the document.
    m_commands
        .On(
            kExit, [this] { Exit(); }, always)
        .On(
            kShowMainWindow, [this] { ShowMainWindow(); }, always)
        .On(
            kHideToTray, [this] { HideToTray(true); }, always)
        .On(
            kAboutMaker, [this] { ShowAboutMakerDialog(this); }, always)
        .On(
            kOpenMakerHome, [] { OpenStringAddress(ids::kMakerHomeAddress); }, always)
        .On(
            kOpenProductPage, [] { OpenStringAddress(ids::kProductAddress); }, always)
        .On(
            kOpenSupportPage, [] { OpenStringAddress(ids::kSupportAddress); }, always)
        .On(
            kPasswordToClipboard, [this] { PasswordToClipboard(); }, always)
        .On(
            kImportForeign, [this] { m_interchange->Import(); }, always)
        .On(
            kExportForeign, [this] { m_interchange->Export(); },
            [this] { return EnabledIf(m_document.IsDatabaseOpen()); })
        .On(
            kToggleKindBar, [this] { m_bars->ToggleKindBar(); }, [this] { return CheckedIf(m_bars->KindBarVisible()); })
        .On(
            kToggleSearchBar, [this] { m_bars->ToggleSearchBar(); },
            [this] { return CheckedIf(m_bars->SearchBarVisible()); })
        .On(
            cmd::kStorageFile, [this] { UseFileStorage(); },
            [this] { return CheckedIf(m_options.CurrentStorageDev == qk::kStorageFile); })
        // Shows whether the smart card is the storage device; choosing it here changes nothing.
        .On(
            cmd::kStorageCard, [] {}, [this] { return CheckedIf(m_options.CurrentStorageDev == kStorageSmartCard); })
        .On(
            kIconSet1, [this](uint32_t id) { ChooseIconSet(id); }, [this] { return CheckedIf(m_options.IconSet == 1); })
        .On(
            kIconSet2, [this](uint32_t id) { ChooseIconSet(id); }, [this] { return CheckedIf(m_options.IconSet == 2); })
        .On(
            kIconSet3, [this](uint32_t id) { ChooseIconSet(id); },
            [this] { return CheckedIf(m_options.IconSet == 3); });
}

// Asks about unsaved changes first; a refusal leaves everything as it was. The rest is queued, so
// that the command that called this returns before the window closes.
void CMainFrame::Exit() {
    if (!m_document.SaveModifiedPrompt(kPromptExit)) return;
    m_exiting = true;
    QMetaObject::invokeMethod(
        this, [this] { RunCloseRules(false); }, Qt::QueuedConnection);
}

void CMainFrame::ChooseIconSet(uint32_t id) {
    // An id other than those of sets 1 and 3 gives set 2.
    m_options.IconSet = id == cmd::kIconSet1 ? 1 : id == cmd::kIconSet3 ? 3 : 2;
    m_options.SaveSettings(kSaveGeneral);
    RebuildToolBar();
}

void CMainFrame::RebuildToolBar() { m_bars->BuildToolBar(m_options.Details != 0, m_options.IconSet); }

// With details on, a stored 750 x 350 opens as 820 x 460, while a stored 900 x 500 is used as it
// is.
WindowSize CMainFrame::ModeSize() const {
    // The record's first-start sizes (365 x 350, 750 x 350) cut the tool bars
    // into their overflow menus and the status bar's texts: until the user
    // has sized the window, it opens where menus, bars and panes fit.
    if (m_options.Details)
        return m_options.WinSizeDet == WindowSize{750, 350} ? WindowSize{820, 460} : m_options.WinSizeDet;
    return m_options.WinSize == WindowSize{365, 350} ? WindowSize{680, 460} : m_options.WinSize;
}

void CMainFrame::SizeForMode() {
    const WindowSize size = ModeSize();
    resize(size.cx, size.cy);
    if (m_options.Details) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect area = screen->availableGeometry();
            // Half the size is taken off the centre: an 820 x 460 window starts 410 left of it and
            // 230 above. Without details the place is left to the window system.
            move(area.center() - QPoint(size.cx / 2, size.cy / 2));
        }
    }
}

void CMainFrame::ShowMainWindow() {
    if (isHidden() || isMinimized()) showNormal();
    activateWindow();
    m_windows.SetForegroundWindow(NativeWindow());
    // The frame is the timer's context object, so the call lapses if the frame is destroyed within
    // the 100 ms.
    QTimer::singleShot(kRaiseDelayMs, this, [this] { raise(); });
}

// Hides the window only as long as m_exiting is false; once Exit has set it, the same rules end
// the program.
void CMainFrame::HideToTray(bool withEffect) { RunCloseRules(withEffect); }

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Set by RunCloseRules and EndFromOutside, whose own closing must pass without another round
    // of questions.
    if (m_closeAccepted) {
        event->accept();
        return;
    }
    // The rules ask questions in modal boxes; they run after the window
    // system's close request has been handled, not inside its delivery. A
    // request that arrives while they run (the window manager repeats its
    // request while we do not answer) belongs to the same close.
    event->ignore();
    if (m_closeRulesRunning) return;
    // Set here and not only in RunCloseRules, so that a second request arriving before the queued
    // call runs is already ignored.
    m_closeRulesRunning = true;
    QMetaObject::invokeMethod(
        this, [this] { RunCloseRules(false); }, Qt::QueuedConnection);
}

// Has two outcomes. Normally the window is only hidden and the program lives on in the tray; with
// m_exiting set it closes and quits. In both cases a refused save prompt stops everything and the
// window stays.
void CMainFrame::RunCloseRules(bool withEffect) {
    m_closeRulesRunning = true;
    // The guard runs on each way out, including the early returns after a refused prompt; without
    // it the flag would stay set and later close requests would be ignored.
    const auto done = qScopeGuard([this] {
        // Requests queued while the prompt was open are dropped with it.
        QCoreApplication::removePostedEvents(this, QEvent::Close);
        // Cleared one turn of the event loop later, so that a repeated request delivered until
        // then still counts as part of this close.
        QTimer::singleShot(0, this, [this] { m_closeRulesRunning = false; });
    });
    if (!m_exiting) {
        if (!m_document.SaveModifiedPrompt(kPromptPlain)) return;
        m_bars->HideFloatingBars();
        // The effect takes its picture from the visible window, so it has to come before hide().
        if (withEffect && isVisible()) ShowHidingEffect();
        hide();
        return;
    }
    if (!m_document.SaveModifiedPrompt(kPromptPlain)) {
        // The exit is called off; if this stayed set, the next click on the close box would quit
        // instead of hiding.
        m_exiting = false;
        return;
    }
    // Must be set before close(), or closeEvent would refuse it.
    m_closeAccepted = true;
    close();
    hide();
    QApplication::quit();
}

// Ends the program without a save question. Both flags are set before the dialogs are rejected, so
// close rules that were waiting in one of them find the exit already decided.
void CMainFrame::EndFromOutside() {
    m_exiting = true;
    m_closeAccepted = true;
    // Each modal loop returns as if its dialog was cancelled; the main loop ends after them.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) dialog->reject();
    hide();
    QApplication::quit();
}

void CMainFrame::ShowHidingEffect() {
    // A picture of the window that fades away.
    auto* effect = new QLabel(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    // Nothing keeps a pointer to the label: the end of the fade closes it, and closing deletes it.
    // The animation is its child and goes with it.
    effect->setAttribute(Qt::WA_DeleteOnClose);
    // Clicks go through the picture to whatever lies beneath.
    effect->setAttribute(Qt::WA_TransparentForMouseEvents);
    effect->setPixmap(grab());
    effect->setGeometry(geometry());
    effect->show();
    auto* fade = new QPropertyAnimation(effect, "windowOpacity", effect);
    fade->setDuration(kHideEffectMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, effect, &QWidget::close);
    fade->start();
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The minimise box only while the tray icon exists: without it a minimised
    // window could not be found again.
    Qt::WindowFlags flags = windowFlags();
    const bool wantMinimize = m_tray->Present();
    // Changing a window flag hides the window in Qt, hence the show() after it. That brings this
    // handler up again, but the flag then agrees and the second pass goes no deeper.
    if (flags.testFlag(Qt::WindowMinimizeButtonHint) != wantMinimize) {
        setWindowFlag(Qt::WindowMinimizeButtonHint, wantMinimize);
        show();
    }
    RebuildToolBar();
    UpdateStatusIndicators();
}

void CMainFrame::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    // Stores size and layout only when the program itself hides a normal window. A spontaneous
    // event comes from the window system, and a minimised or maximised size is not the one to come
    // back to.
    if (isMinimized() || isMaximized() || event->spontaneous()) return;
    // Each mode keeps its own size, so switching the details does not overwrite the other one.
    WindowSize& size = m_options.Details ? m_options.WinSizeDet : m_options.WinSize;
    size = WindowSize{width(), height()};
    const QByteArray state = saveState();
    m_options.DockState.assign(state.begin(), state.end());
    m_options.SaveWindowPlacement();
}

void CMainFrame::UseFileStorage() {
    // If the user cancels, the storage device stays as it was.
    if (!m_document.SaveModifiedPrompt(kPromptPlain)) return;
    m_options.CurrentStorageDev = kStorageFile;
    m_options.SaveSettings(kSaveAll);
    UpdateStorageMenuText();
    UpdateStatusIndicators();
}

QMenu* CMainFrame::FileMenu() const {
    QAction* first = menuBar()->actions().value(0);
    return first ? first->menu() : nullptr;
}

void CMainFrame::UpdateStorageMenuText() {
    // The first menu's first item is the storage submenu; its text names the device in use.
    QAction* first = menuBar()->actions().value(0);
    if (!first || !first->menu() || first->menu()->actions().isEmpty()) return;
    const bool file = m_options.CurrentStorageDev == kStorageFile;
    first->menu()->actions().first()->setText(
        QString::fromStdString(LoadString(file ? ids::kStorageMenuFile : ids::kStorageMenuCard)));
}

void CMainFrame::UpdateStatusIndicators() {
    const bool file = m_options.CurrentStorageDev == kStorageFile;
    QString text = QString::fromStdString(LoadString(file ? ids::kStorageMenuFile : ids::kStorageMenuCard));
    // The menu text marks its shortcut letter with an ampersand, which a status pane would show as
    // a plain character.
    text.remove(QLatin1Char('&'));
    const bool open = m_document.IsDatabaseOpen();
    const std::string state = LoadString(open ? ids::kStoragePaneOpen : ids::kStoragePaneClosed);
    m_bars->SetPaneText(0, QStringLiteral("%1 - %2").arg(text, QString::fromStdString(state)));
    // The function is optional; without it the caps and num lock panes are left alone.
    if (m_lockIndicators) {
        const auto [caps, num] = m_lockIndicators();
        m_bars->SetLockIndicators(caps, num);
    }
}

void CMainFrame::PasswordToClipboard() {
    // The dialog gets the generator as a callback, which adds the options; the dialog supplies
    // just the parent widget and the buffer to fill.
    CPasswordToClipboardDialog dialog(this, [this](QWidget* parent, SecureBuffer& password) {
        return ui::RunGeneratorDialog(parent, m_options, password);
    });
    if (dialog.exec() != QDialog::Accepted) return;
    SecureBuffer password = dialog.TakePassword();
    QString text = QString::fromUtf8(password.c_str(), static_cast<qsizetype>(password.size()));
    m_secretClipboard.Put(text, m_options.ClipboardClearSeconds);
    text.fill(QChar(0));
}

void CMainFrame::OnTabChanged(uint32_t kind) { m_bars->ShowKindBar(kind); }

void CMainFrame::SetPaneText(uint32_t pane, const QString& text) { m_bars->SetPaneText(pane, text); }

// Notes the size in the options in memory only; hideEvent is where it is also saved.
void CMainFrame::StoreWindowSize() {
    if (isMinimized() || isMaximized() || isHidden()) return;
    WindowSize& size = m_options.Details ? m_options.WinSizeDet : m_options.WinSize;
    size = WindowSize{width(), height()};
}

// The argument is not used: ModeSize and the tool bar read m_options.Details, which must already
// hold the new mode when this is called.
void CMainFrame::OnColumnModeChanged(bool) {
    RebuildToolBar();
    const WindowSize size = ModeSize();
    resize(size.cx, size.cy);
}

void CMainFrame::OnIdle() {
    // As after a command: the buttons and menus follow the selection, the tab and the open file.
    m_actions->UpdateAll();
    UpdateStatusIndicators();
}

bool CMainFrame::FillVariant1() const { return m_bars->FillVariant1(); }

QString CMainFrame::SearchBoxText() const { return m_bars->SearchBox()->currentText(); }

void CMainFrame::FocusSearchBox() { m_bars->SearchBox()->setFocus(); }

QMenu* CMainFrame::ContextMenu() {
    // Built at the first call and kept. Only the states of its items are brought up to date, each
    // time it opens. If the resource cannot be loaded the menu is empty, but never null.
    if (!m_contextMenu) {
        m_contextMenu = std::make_unique<QMenu>();
        if (auto popup = LoadMenuResource(m_resources, menu::kViewPopup); popup && !popup->items.empty())
            FillMenu(m_contextMenu.get(), popup->items.front(), *m_actions);
        connect(m_contextMenu.get(), &QMenu::aboutToShow, this, [this] { m_actions->UpdateMenu(m_contextMenu.get()); });
    }
    return m_contextMenu.get();
}

void CMainFrame::OnActivity() { m_lastActivity = m_clock.NowSeconds(); }

void CMainFrame::OnTimerTick() {
    // A hidden window needs no status text; showEvent brings it up to date when the window
    // returns.
    if (isVisible()) UpdateStatusIndicators();
    // This is looked at once per tick, so with a period of 3000 ms the database may close some 3
    // seconds after the limit has passed.
    if (!InactivityExpired(m_options.WaitInactiveToClose, m_document.IsDatabaseOpen(), m_lastActivity,
                           m_clock.NowSeconds()))
        return;
    AutoClose();
}

void CMainFrame::OnScreenLocked() {
    if (m_options.CloseOnScreenLock && m_document.IsDatabaseOpen()) AutoClose();
}

void CMainFrame::AutoClose() {
    // The inactivity close's way, with its save rules.
    if (m_autoClosing) return;
    // While CloseDatabase waits for an answer from the user, timer ticks and screen locks still
    // arrive; the flag keeps them from starting a second close.
    m_autoClosing = true;
    m_document.CloseDatabase(kPromptInactivity);
    m_autoClosing = false;
    UpdateStatusIndicators();
}

void CMainFrame::OnHotkey(int id) {
    const WindowHandle front = m_windows.ForegroundWindow();
    // With our own window in front there is no foreign target to type into.
    if (front && m_windows.TopLevelWindow(front) == NativeWindow()) return;
    if (NothingToType(id)) return;
    if (id >= kHotkeyFirstSlot && id <= kHotkeyLastSlot) {
        // Slot commands follow directly on kFillChosenList, so the hot key's id is the offset; the
        // plain number, used below, opens the list.
        SendCommand(cmd::kFillChosenList + static_cast<uint32_t>(id));
        return;
    }
    if (id != kHotkeyLoginList) return;
    // The list comes up only after the user let go of the hot key, so that its
    // keys do not reach the dialog or the target afterwards.
    while (!m_keyOutput.KeysReleased()) QThread::msleep(kReleasePollMs);
    SendCommand(cmd::kFillChosenList);
}

// Returns true when the hot key has nothing to work with, and OnHotkey then stops. Ids that are
// not login hot keys give false and are left to the caller.
bool CMainFrame::NothingToType(int hotkey) {
    if (hotkey != kHotkeyLoginList && (hotkey < kHotkeyFirstSlot || hotkey > kHotkeyLastSlot)) return false;
    QString text;
    if (!m_document.IsDatabaseOpen()) {
        text = QString::fromStdString(LoadString(ids::kNoteNoDatabase));
    } else if (hotkey != kHotkeyLoginList) {
        CDbAccess db(m_lock);
        if (!db) return false;  // in use: the command skips its work as it always did
        std::vector<CQuickSlotInfo> table;
        db->QuickSlotTable(table);
        const size_t slot = static_cast<size_t>(hotkey - kHotkeyFirstSlot);
        // Id 0 marks a free slot, and a slot beyond the table's end is treated as free too.
        if (slot < table.size() && table[slot].id != 0) return false;
        text = ui::FormatText(ids::kNoteEmptySlot,
                              QString::fromStdString(m_options.SlotHotkeyText(static_cast<uint32_t>(slot))));
    } else {
        // With a database open the login list can always be offered, so there is nothing to
        // report.
        return false;
    }
    // Never over a password prompt or another dialog of ours.
    if (!QApplication::activeModalWidget()) m_tray->Notify(QApplication::applicationDisplayName(), text);
    // True even if the note was held back because of an open dialog; the command must not run in
    // either case.
    return true;
}

bool CMainFrame::AddTrayIcon() { return m_tray->Add(); }

void CMainFrame::RemoveTrayIcon() { m_tray->Remove(); }

bool CMainFrame::TrayIconPresent() const { return m_tray->Present(); }

void CMainFrame::PostLoginRequest(std::unique_ptr<login::LoginRequest> request) {
    // Qt takes over the event and deletes it after delivery. The caller returns at once, and the
    // request is handled later in customEvent.
    QCoreApplication::postEvent(this, new CLoginRequestEvent(std::move(request)));
}

void CMainFrame::customEvent(QEvent* event) {
    if (event->type() == CLoginRequestEvent::Type()) {
        // Take moves the request out of the event, so the handler owns it from here. Handle may
        // serve events while it waits, so another request can come through here before the first
        // one is finished.
        m_loginHandler->Handle(static_cast<CLoginRequestEvent*>(event)->Take());
        return;
    }
    QMainWindow::customEvent(event);
}

}  // namespace qk::app
