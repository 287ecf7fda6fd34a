#pragma once
// One QAction per command number, shared by the menus, the tool bar and the
// kind bars, so that a command's enabled and checked state shows the same
// everywhere. Triggering an action sends its command through the router; the
// shortcut keys come from the command tables and work while the window that
// holds them is active.

#include <QObject>
#include <QString>
#include <functional>
#include <map>

#include "common/CommandTable.h"

class QAction;
class QMenu;
class QShortcut;
class QWidget;

namespace qk::app {

class CCommandActions final : public QObject {
    Q_OBJECT
public:
    using Execute = std::function<void(uint32_t)>;

    CCommandActions(const CCommandRouter& router, Execute execute, QObject* parent = nullptr);

    // The action of the command; created with `text` on first use (a later
    // non-empty text replaces an empty one). A shortcut named in the text
    // after a tab is replaced by the one of the command table.
    QAction* Action(uint32_t id, const QString& text = {});
    // The action of the command for one menu: the shared one, unless the menu
    // names the command with another text (its own mnemonic, as "S&ettings..."
    // beside "&Show" in the tray), then one of the menu's own, owned by `menu`.
    QAction* MenuAction(uint32_t id, const QString& text, QObject* menu);
    // A shortcut for each command of the tables that has one, active while
    // `window` (or a child of it) has the focus; shown in the actions' texts.
    // Called again when the router's tables change.
    void InstallShortcuts(QWidget* window);
    // Enables, disables and checks every action as its target says; a
    // command nobody handles is disabled.
    void UpdateAll();
    // As UpdateAll, for the actions of one menu (before it opens).
    void UpdateMenu(QMenu* menu);

private:
    void UpdateOne(uint32_t id, QAction* action);
    void ShowShortcut(uint32_t id, QAction* action);

    const CCommandRouter& m_router;
    Execute m_execute;
    std::map<uint32_t, QAction*> m_actions;
    std::map<uint32_t, QShortcut*> m_shortcuts;
};

}  // namespace qk::app
