#pragma once
// One QAction per command number, shared by the menus, the tool bar and the
// kind bars, so that a command's enabled and checked state shows the same
// everywhere. Triggering an action sends its command through the router.

#include <QObject>
#include <QString>
#include <functional>
#include <map>

#include "app/CommandTarget.h"

class QAction;
class QMenu;

namespace qk::app {

class CCommandActions final : public QObject {
    Q_OBJECT
public:
    using Execute = std::function<void(uint32_t)>;
    using Update = std::function<std::optional<CommandState>(uint32_t)>;

    CCommandActions(Execute execute, Update update, QObject* parent = nullptr);

    // The action of the command; created with `text` on first use (a later
    // non-empty text replaces an empty one).
    QAction* Action(uint32_t id, const QString& text = {});
    // Enables, disables and checks every action as its target says; a
    // command nobody handles is disabled.
    void UpdateAll();
    // As UpdateAll, for the actions of one menu (before it opens).
    void UpdateMenu(QMenu* menu);

private:
    void UpdateOne(uint32_t id, QAction* action);

    Execute m_execute;
    Update m_update;
    std::map<uint32_t, QAction*> m_actions;
};

}  // namespace qk::app
