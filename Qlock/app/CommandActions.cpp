#include "app/CommandActions.h"

#include <QAction>
#include <QMenu>

namespace qk::app {

CCommandActions::CCommandActions(Execute execute, Update update, QObject* parent)
    : QObject(parent), m_execute(std::move(execute)), m_update(std::move(update))
{
}

QAction* CCommandActions::Action(uint32_t id, const QString& text)
{
    auto it = m_actions.find(id);
    if (it != m_actions.end()) {
        if (it->second->text().isEmpty() && !text.isEmpty())
            it->second->setText(text);
        return it->second;
    }
    auto* action = new QAction(text, this);
    action->setData(id);
    action->setObjectName(QStringLiteral("cmd%1").arg(id));
    connect(action, &QAction::triggered, this, [this, id] { m_execute(id); });
    m_actions.emplace(id, action);
    UpdateOne(id, action);
    return action;
}

void CCommandActions::UpdateOne(uint32_t id, QAction* action)
{
    const auto state = m_update(id);
    action->setEnabled(state && state->enabled);
    const bool checkable = state && (state->checkable || state->checked);
    action->setCheckable(checkable);
    if (checkable)
        action->setChecked(state->checked);
}

void CCommandActions::UpdateAll()
{
    for (auto& [id, action] : m_actions)
        UpdateOne(id, action);
}

void CCommandActions::UpdateMenu(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        bool ok = false;
        const uint32_t id = action->data().toUInt(&ok);
        if (ok && id != 0 && m_actions.count(id))
            UpdateOne(id, action);
    }
}

}  // namespace qk::app
