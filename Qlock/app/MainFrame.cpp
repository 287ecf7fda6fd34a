#include "app/MainFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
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
#include "app/FrameBars.h"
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

// Whether one of the targets, asked in order, handled the command.
template <class... Targets>
bool RouteTo(uint32_t id, Targets*... targets)
{
    return ((targets && targets->OnCommand(id)) || ...);
}

}  // namespace

CMainFrame::CMainFrame(const FrameContext& context) : m_c(context)
{
    setObjectName(QStringLiteral("mainFrame"));
    const std::string title = LoadString(ids::kAppTitle);
    setWindowTitle(QString::fromStdString(title.substr(0, title.find('\n'))));
    setWindowIcon(QIcon(m_c.resources->ResourcePath(rsc::ResourceKind::kIcon, icon::kMainFrame)));
    setMinimumSize(kMinWidth, kMinHeight);
    setDockNestingEnabled(true);

    m_actions = std::make_unique<CCommandActions>([this](uint32_t id) { SendCommand(id); },
                                                  [this](uint32_t id) { return RouteUpdate(id); });
    m_bars = std::make_unique<CFrameBars>(this, *m_actions, *m_c.resources, *m_c.options);
    // The view's quick search (1145) reads the box and keeps the history.
    connect(m_bars.get(), &CFrameBars::SearchRequested, this, [this](const QString&) { SendCommand(cmd::kQuickSearch); });
    if (auto mainMenu = LoadMenuResource(*m_c.resources, menu::kMain)) {
        FillMenuBar(menuBar(), *mainMenu, *m_actions);
        if (QAction* first = menuBar()->actions().value(0); first && first->menu())
            connect(first->menu(), &QMenu::aboutToShow, this, &CMainFrame::UpdateStorageMenuText);
        UpdateStorageMenuText();
    }
    RebuildToolBar();
    SizeForMode();
    m_bars->ShowKindBar(kKindWeb);
    if (!m_c.options->DockState.empty())
        restoreState(QByteArray(reinterpret_cast<const char*>(m_c.options->DockState.data()),
                                static_cast<qsizetype>(m_c.options->DockState.size())));

    m_lastActivity = m_c.clock->NowSeconds();
    m_timer = new QTimer(this);
    m_timer->setInterval(kTimerPeriodMs);
    connect(m_timer, &QTimer::timeout, this, &CMainFrame::OnTimerTick);
    m_timer->start();

    m_tray = new CTrayIcon(this, *m_c.resources, m_c.loginMenu, *m_actions, [this](uint32_t id) { SendCommand(id); });
    m_loginUi = std::make_unique<CFrameLoginUi>(this);
    LoginServices services;
    services.lock = m_c.lock;
    services.keys = m_c.keys;
    services.windows = m_c.windows;
    services.handled = m_c.handled;
    services.web = m_c.web;
    services.ui = m_loginUi.get();
    services.starter = m_c.starter;
    services.busy = m_c.document;
    services.webPageTimeout = &m_c.options->WebPageTout;
    m_loginHandler = std::make_unique<CLoginRequestHandler>(services);
    UpdateStatusIndicators();
}

CMainFrame::~CMainFrame()
{
    m_tray->Remove();
    if (m_timer)
        m_timer->stop();
}

void CMainFrame::SetView(std::unique_ptr<IMainView> view)
{
    m_view = std::move(view);
    setCentralWidget(m_view->Widget());
    m_view->OnTabChanged([this](uint32_t kind) { OnTabChanged(kind); });
    OnTabChanged(m_view->CurrentKind());
}

void CMainFrame::SendCommand(uint32_t id)
{
    if (!RouteTo(id, static_cast<ICommandTarget*>(m_view.get()), static_cast<ICommandTarget*>(m_c.document),
                 static_cast<ICommandTarget*>(this), m_c.application))
        return;
    m_actions->UpdateAll();
}

std::optional<CommandState> CMainFrame::RouteUpdate(uint32_t id)
{
    for (ICommandTarget* target : {static_cast<ICommandTarget*>(m_view.get()),
                                   static_cast<ICommandTarget*>(m_c.document), static_cast<ICommandTarget*>(this),
                                   m_c.application}) {
        if (!target)
            continue;
        if (auto state = target->UpdateCommand(id))
            return state;
    }
    return std::nullopt;
}

std::optional<CommandState> CMainFrame::UpdateCommand(uint32_t id)
{
    switch (id) {
        case cmd::kExit:
        case cmd::kShowMainWindow:
        case cmd::kAboutMaker:
        case cmd::kOpenMakerHome:
        case cmd::kOpenProductPage:
        case cmd::kOpenSupportPage:
        case cmd::kHideToTray:
        case cmd::kPasswordToClipboard:
            return CommandState{};
        case cmd::kToggleKindBar: return CommandState{true, m_bars->KindBarVisible(), true};
        case cmd::kToggleSearchBar: return CommandState{true, m_bars->SearchBarVisible(), true};
        case cmd::kStorageFile: return CommandState{true, m_c.options->CurrentStorageDev == kStorageFile, true};
        case cmd::kStorageCard: return CommandState{true, m_c.options->CurrentStorageDev == kStorageSmartCard, true};
        case cmd::kIconSet1: return CommandState{true, m_c.options->IconSet == 1, true};
        case cmd::kIconSet2: return CommandState{true, m_c.options->IconSet == 2, true};
        case cmd::kIconSet3: return CommandState{true, m_c.options->IconSet == 3, true};
        default: return std::nullopt;
    }
}

bool CMainFrame::OnCommand(uint32_t id)
{
    switch (id) {
        case cmd::kExit:
            if (m_c.document->SaveModifiedPrompt(kPromptExit)) {
                m_exiting = true;
                QMetaObject::invokeMethod(this, [this] { RunCloseRules(false); }, Qt::QueuedConnection);
            }
            return true;
        case cmd::kToggleKindBar: m_bars->ToggleKindBar(); return true;
        case cmd::kShowMainWindow: ShowMainWindow(); return true;
        case cmd::kStorageFile: UseFileStorage(); return true;
        case cmd::kStorageCard: return true;
        case cmd::kAboutMaker: ShowAboutMakerDialog(this); return true;
        case cmd::kOpenMakerHome: OpenStringAddress(ids::kMakerHomeAddress); return true;
        case cmd::kOpenProductPage: OpenStringAddress(ids::kProductAddress); return true;
        case cmd::kOpenSupportPage: OpenStringAddress(ids::kSupportAddress); return true;
        case cmd::kHideToTray: HideToTray(true); return true;
        case cmd::kToggleSearchBar: m_bars->ToggleSearchBar(); return true;
        case cmd::kPasswordToClipboard: PasswordToClipboard(); return true;
        case cmd::kIconSet1:
        case cmd::kIconSet2:
        case cmd::kIconSet3:
            m_c.options->IconSet = id == cmd::kIconSet1 ? 1 : id == cmd::kIconSet3 ? 3 : 2;
            m_c.options->SaveSettings(kSaveGeneral);
            RebuildToolBar();
            return true;
        default: return false;
    }
}

void CMainFrame::RebuildToolBar() { m_bars->BuildToolBar(m_c.options->Details != 0, m_c.options->IconSet); }

void CMainFrame::SizeForMode()
{
    const WindowSize size = m_c.options->Details ? m_c.options->WinSizeDet : m_c.options->WinSize;
    resize(size.cx, size.cy);
    if (m_c.options->Details) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect area = screen->availableGeometry();
            move(area.center() - QPoint(size.cx / 2, size.cy / 2));
        }
    }
}

void CMainFrame::ShowMainWindow()
{
    if (isHidden() || isMinimized())
        showNormal();
    activateWindow();
    if (m_c.windows)
        m_c.windows->SetForegroundWindow(NativeWindow());
    QTimer::singleShot(kRaiseDelayMs, this, [this] { raise(); });
}

void CMainFrame::HideToTray(bool withEffect) { RunCloseRules(withEffect); }

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_closeAccepted) {
        event->accept();
        return;
    }
    // The rules ask questions in modal boxes; they run after the window
    // system's close request has been handled, not inside its delivery. A
    // request that arrives while they run (the window manager repeats its
    // request while we do not answer) belongs to the same close.
    event->ignore();
    if (m_closeRulesRunning)
        return;
    m_closeRulesRunning = true;
    QMetaObject::invokeMethod(this, [this] { RunCloseRules(false); }, Qt::QueuedConnection);
}

void CMainFrame::RunCloseRules(bool withEffect)
{
    m_closeRulesRunning = true;
    const auto done = qScopeGuard([this] {
        // Requests queued while the prompt was open are dropped with it.
        QCoreApplication::removePostedEvents(this, QEvent::Close);
        QTimer::singleShot(0, this, [this] { m_closeRulesRunning = false; });
    });
    if (!m_exiting) {
        if (!m_c.document->SaveModifiedPrompt(kPromptPlain))
            return;
        m_bars->HideFloatingBars();
        if (withEffect && isVisible())
            ShowHidingEffect();
        hide();
        return;
    }
    if (!m_c.document->SaveModifiedPrompt(kPromptPlain)) {
        m_exiting = false;
        return;
    }
    m_closeAccepted = true;
    close();
    hide();
    QApplication::quit();
}

void CMainFrame::ShowHidingEffect()
{
    // A picture of the window that fades away.
    auto* effect = new QLabel(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    effect->setAttribute(Qt::WA_DeleteOnClose);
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

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The minimise box only while the tray icon exists: without it a minimised
    // window could not be found again.
    Qt::WindowFlags flags = windowFlags();
    const bool wantMinimize = m_tray->Present();
    if (flags.testFlag(Qt::WindowMinimizeButtonHint) != wantMinimize) {
        setWindowFlag(Qt::WindowMinimizeButtonHint, wantMinimize);
        show();
    }
    RebuildToolBar();
    UpdateStatusIndicators();
}

void CMainFrame::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    if (isMinimized() || isMaximized() || event->spontaneous())
        return;
    WindowSize& size = m_c.options->Details ? m_c.options->WinSizeDet : m_c.options->WinSize;
    size = WindowSize{width(), height()};
    const QByteArray state = saveState();
    m_c.options->DockState.assign(state.begin(), state.end());
    m_c.options->SaveWindowPlacement();
}

void CMainFrame::UseFileStorage()
{
    if (!m_c.document->SaveModifiedPrompt(kPromptPlain))
        return;
    m_c.options->CurrentStorageDev = kStorageFile;
    m_c.options->SaveSettings(kSaveAll);
    UpdateStorageMenuText();
    UpdateStatusIndicators();
}

void CMainFrame::UpdateStorageMenuText()
{
    // The first menu's first item is the storage submenu; its text names the device in use.
    QAction* first = menuBar()->actions().value(0);
    if (!first || !first->menu() || first->menu()->actions().isEmpty())
        return;
    const bool file = m_c.options->CurrentStorageDev == kStorageFile;
    first->menu()->actions().first()->setText(
        QString::fromStdString(LoadString(file ? ids::kStorageMenuFile : ids::kStorageMenuCard)));
}

void CMainFrame::UpdateStatusIndicators()
{
    const bool file = m_c.options->CurrentStorageDev == kStorageFile;
    QString text = QString::fromStdString(LoadString(file ? ids::kStorageMenuFile : ids::kStorageMenuCard));
    text.remove(QLatin1Char('&'));
    const bool open = m_c.document && m_c.document->IsDatabaseOpen();
    m_bars->SetPaneText(0, QStringLiteral("%1 - %2").arg(text, open ? QStringLiteral("open") : QStringLiteral("closed")));
    if (m_c.lockIndicators) {
        const auto [caps, num] = m_c.lockIndicators();
        m_bars->SetLockIndicators(caps, num);
    }
}

void CMainFrame::PasswordToClipboard()
{
    CPasswordToClipboardDialog dialog(this, {});
    if (dialog.exec() != QDialog::Accepted)
        return;
    SecureBuffer password = dialog.TakePassword();
    QApplication::clipboard()->setText(QString::fromUtf8(password.c_str(), static_cast<qsizetype>(password.size())));
}

void CMainFrame::OnTabChanged(uint32_t kind) { m_bars->ShowKindBar(kind); }

void CMainFrame::SetPaneText(uint32_t pane, const QString& text) { m_bars->SetPaneText(pane, text); }

void CMainFrame::StoreWindowSize()
{
    if (isMinimized() || isMaximized() || isHidden())
        return;
    WindowSize& size = m_c.options->Details ? m_c.options->WinSizeDet : m_c.options->WinSize;
    size = WindowSize{width(), height()};
}

void CMainFrame::OnColumnModeChanged(bool)
{
    RebuildToolBar();
    const WindowSize size = m_c.options->Details ? m_c.options->WinSizeDet : m_c.options->WinSize;
    resize(size.cx, size.cy);
}

bool CMainFrame::FillVariant1() const { return m_bars->FillVariant1(); }

QString CMainFrame::SearchBoxText() const { return m_bars->SearchBox()->currentText(); }

void CMainFrame::FocusSearchBox() { m_bars->SearchBox()->setFocus(); }

QMenu* CMainFrame::ContextMenu()
{
    if (!m_contextMenu) {
        m_contextMenu = std::make_unique<QMenu>();
        if (auto popup = LoadMenuResource(*m_c.resources, menu::kViewPopup); popup && !popup->items.empty())
            FillMenu(m_contextMenu.get(), popup->items.front(), *m_actions);
        connect(m_contextMenu.get(), &QMenu::aboutToShow, this, [this] { m_actions->UpdateMenu(m_contextMenu.get()); });
    }
    return m_contextMenu.get();
}

void CMainFrame::OnActivity() { m_lastActivity = m_c.clock->NowSeconds(); }

void CMainFrame::OnTimerTick()
{
    if (isVisible())
        UpdateStatusIndicators();
    if (m_autoClosing || !InactivityExpired(m_c.options->WaitInactiveToClose, m_c.document->IsDatabaseOpen(),
                                            m_lastActivity, m_c.clock->NowSeconds()))
        return;
    m_autoClosing = true;
    m_c.document->CloseDatabase(kPromptInactivity);
    m_autoClosing = false;
    UpdateStatusIndicators();
}

void CMainFrame::OnHotkey(int id)
{
    if (m_c.windows) {
        const WindowHandle front = m_c.windows->ForegroundWindow();
        if (front && m_c.windows->TopLevelWindow(front) == NativeWindow())
            return;
    }
    if (id >= kHotkeyFirstSlot && id <= kHotkeyLastSlot) {
        SendCommand(cmd::kFillChosenList + static_cast<uint32_t>(id));
        return;
    }
    if (id != kHotkeyLoginList)
        return;
    // The list comes up only after the user let go of the hot key, so that its
    // keys do not reach the dialog or the target afterwards.
    if (m_c.keyOutput)
        while (!m_c.keyOutput->KeysReleased())
            QThread::msleep(kReleasePollMs);
    SendCommand(cmd::kFillChosenList);
}

bool CMainFrame::AddTrayIcon() { return m_tray->Add(); }

void CMainFrame::RemoveTrayIcon() { m_tray->Remove(); }

bool CMainFrame::TrayIconPresent() const { return m_tray->Present(); }

void CMainFrame::SetLoginChooser(std::function<std::optional<uint32_t>(WindowHandle, uint32_t, uint32_t)> chooser)
{
    static_cast<CFrameLoginUi*>(m_loginUi.get())->SetLoginChooser(std::move(chooser));
}

void CMainFrame::PostLoginRequest(std::unique_ptr<login::LoginRequest> request)
{
    QCoreApplication::postEvent(this, new CLoginRequestEvent(std::move(request)));
}

void CMainFrame::customEvent(QEvent* event)
{
    if (event->type() == CLoginRequestEvent::Type()) {
        m_loginHandler->Handle(static_cast<CLoginRequestEvent*>(event)->Take());
        return;
    }
    QMainWindow::customEvent(event);
}

}  // namespace qk::app
