#pragma once
// The tray's login menu: the first submenu of menu resource 132, then the
// marked entries (commands 3200..3224) and last item 1450. The application
// object owns it with the table of (id, kind) pairs behind the entry items.

#include <QIcon>
#include <QObject>
#include <memory>
#include <vector>

#include "app/LoginMenuItems.h"
#include "app/ResourceMenus.h"

class QMenu;

namespace qk {
class CDbLock;
class COptions;
}  // namespace qk

namespace qk::app {

class CCommandActions;

class CLoginMenu final : public QObject {
    Q_OBJECT
public:
    struct KindIcons {
        QIcon app, web, note;
    };
    CLoginMenu(MenuNode trayMenu, KindIcons icons);
    ~CLoginMenu() override;

    // Destroys and rebuilds the menu; the entries are added only when the
    // database lock is free.
    void Rebuild(CDbLock& lock, const COptions& options, CCommandActions& actions);
    QMenu* Menu() const { return m_menu.get(); }
    // The entry behind command 3200 + index; nullptr outside the table.
    const LoginMenuItem* Entry(uint32_t command) const;
    const std::vector<LoginMenuItem>& Table() const { return m_table; }

signals:
    void EntryChosen(uint32_t command);

private:
    MenuNode m_node;  // the first submenu of menu 132
    KindIcons m_icons;
    std::unique_ptr<QMenu> m_menu;
    std::vector<LoginMenuItem> m_table;
};

}  // namespace qk::app
