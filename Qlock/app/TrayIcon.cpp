/*
 * Keeps one tray icon object, created by the first Add and reused after a Remove, and turns its
 * activations into the show command or the login menu. The present flag gates notes, while the
 * tracking flag keeps a second menu from opening over the first.
 */
#include "app/TrayIcon.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>

namespace {
constexpr int kNoteMs = 6000;  // how long a note stays beside the icon
}

#include "app/CommandActions.h"
#include "app/LoginMenu.h"
#include "common/resource_strings.h"
#include "resources/ResourceLibrary.h"
#include "rsc/command_ids.h"
#include "rsc/graphic_ids.h"
#include "rsc/string_ids.h"

namespace qk::app {

namespace {
constexpr int kTooltipLength = 63;
constexpr int kScreenMargin = 20;
}  // namespace

CTrayIcon::CTrayIcon(QObject* parent, const ResourceLibrary& resources, CLoginMenu* loginMenu, CCommandActions& actions,
                     std::function<void(uint32_t)> sendCommand)
    : QObject(parent),
      m_resources(resources),
      m_loginMenu(loginMenu),
      m_actions(actions),
      m_sendCommand(std::move(sendCommand)) {}

bool CTrayIcon::Add() {
    // Stays set on the early return below, so Pending() reports an icon still waiting to be shown.
    m_pending = true;
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(this);
        m_icon->setObjectName(QStringLiteral("trayIcon%1").arg(icon::kTrayIconUid));
        connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // Other activation reasons, such as a single click, do nothing.
            if (reason == QSystemTrayIcon::DoubleClick)
                m_sendCommand(cmd::kShowMainWindow);
            else if (reason == QSystemTrayIcon::Context)
                ShowMenu();
        });
    }
    m_icon->setIcon(QIcon(m_resources.ResourcePath(rsc::ResourceKind::kIcon, icon::kTray)));
    m_icon->setToolTip(QString::fromStdString(LoadString(ids::kTrayTooltip)).left(kTooltipLength));
    m_icon->show();
    if (!m_icon->isVisible()) return false;
    m_pending = false;
    m_present = true;
    return true;
}

void CTrayIcon::Remove() {
    if (m_icon) m_icon->hide();
    // m_icon is kept after hiding, so m_present is what tells whether the icon is in use.
    m_present = false;
}

void CTrayIcon::ShowMenu() {
    if (m_tracking || !m_loginMenu || !m_loginMenu->Menu()) return;
    QPoint pos = QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(pos);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect desk = screen->geometry();
        // On a screen 1920 wide starting at x 0, a pointer at 1915 is pulled back to 1900; a menu
        // 200 wide then opens at 1700.
        pos.setX(std::min(pos.x(), desk.x() + desk.width() - kScreenMargin));
        pos.setY(std::min(pos.y(), desk.y() + desk.height() - kScreenMargin));
    }
    QMenu* menu = m_loginMenu->Menu();
    // Runs before the size hint is read, so changes it makes to the entries count in the
    // placement.
    m_actions.UpdateMenu(menu);
    // Right-aligned at the pointer.
    m_tracking = true;
    // exec runs its own event loop until the menu closes, so another activation can arrive
    // meanwhile; m_tracking turns it away.
    menu->exec(QPoint(std::max(0, pos.x() - menu->sizeHint().width()), pos.y()));
    m_tracking = false;
}

}  // namespace qk::app

namespace qk::app {

void CTrayIcon::Notify(const QString& title, const QString& text) {
    if (m_icon && m_present) m_icon->showMessage(title, text, QSystemTrayIcon::Information, kNoteMs);
}

}  // namespace qk::app
