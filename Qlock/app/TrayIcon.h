#pragma once
// The notification-area icon (icon 132, identifier 1000) with its tooltip
// (string 200, cut to 63 characters) and the login menu it opens: a left
// double-click shows the main window, the right button opens the menu at the
// pointer, kept off the screen's right and bottom edges.

#include <QObject>
#include <QString>
#include <functional>

class QSystemTrayIcon;

namespace qk {
class ResourceLibrary;
}

namespace qk::app {

class CCommandActions;
class CLoginMenu;

class CTrayIcon final : public QObject {
    Q_OBJECT
public:
    CTrayIcon(QObject* parent, const ResourceLibrary& resources, CLoginMenu* loginMenu, CCommandActions& actions,
              std::function<void(uint32_t)> sendCommand);

    // False while there is no tray to show it in: the icon stays pending.
    bool Add();
    void Remove();
    bool Present() const { return m_present; }
    bool Pending() const { return m_pending; }
    void ShowMenu();
    // A short note beside the icon; nothing while there is no icon.
    void Notify(const QString& title, const QString& text);

private:
    const ResourceLibrary& m_resources;
    CLoginMenu* m_loginMenu;
    CCommandActions& m_actions;
    std::function<void(uint32_t)> m_sendCommand;
    QSystemTrayIcon* m_icon = nullptr;
    bool m_pending = false;
    bool m_present = false;
    bool m_tracking = false;
};

}  // namespace qk::app
