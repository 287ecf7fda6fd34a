#include "app/CommandActions.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

namespace qk::app {

namespace {

QKeySequence KeyOf(const std::string& shortcut) {
    return QKeySequence::fromString(QString::fromStdString(shortcut), QKeySequence::PortableText);
}

// A menu text as a button shows it: without the mnemonic marks and the dots.
QString Plain(QString text) {
    text.remove(QStringLiteral("..."));
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char('&')) text.remove(i, 1);
    return text.trimmed();
}

}  // namespace

CCommandActions::CCommandActions(const CCommandRouter& router, Execute execute, QObject* parent)
    : QObject(parent), m_router(router), m_execute(std::move(execute)) {}

QAction* CCommandActions::Action(uint32_t id, const QString& text) {
    auto it = m_actions.find(id);
    if (it != m_actions.end()) {
        if (it->second->text().isEmpty() && !text.isEmpty()) {
            it->second->setText(text);
            ShowShortcut(id, it->second);
        }
        return it->second;
    }
    auto* action = new QAction(text, this);
    action->setData(id);
    action->setObjectName(QStringLiteral("cmd%1").arg(id));
    connect(action, &QAction::triggered, this, [this, id] { m_execute(id); });
    m_actions.emplace(id, action);
    ShowShortcut(id, action);
    UpdateOne(id, action);
    return action;
}

QAction* CCommandActions::MenuAction(uint32_t id, const QString& text, QObject* menu) {
    QAction* shared = Action(id, text);
    const auto label = [](const QString& t) { return t.section(QLatin1Char('\t'), 0, 0); };
    if (text.isEmpty() || label(shared->text()) == label(text)) return shared;
    // Its state comes from the router when its menu opens, as the shared one's does.
    auto* own = new QAction(shared->icon(), text, menu);
    own->setData(id);
    own->setObjectName(QStringLiteral("cmd%1").arg(id));
    connect(own, &QAction::triggered, this, [this, id] { m_execute(id); });
    ShowShortcut(id, own);
    UpdateOne(id, own);
    return own;
}

void CCommandActions::ShowShortcut(uint32_t id, QAction* action) {
    // The key is the shortcut's, not the action's: an action's own shortcut
    // would only fire while the action is enabled, and its enabled state is
    // brought up to date only when a menu opens. The text after the tab is
    // what a menu shows in its shortcut column.
    const QString old = action->text();
    QString label = old;
    if (const qsizetype tab = label.indexOf(QLatin1Char('\t')); tab >= 0) label.truncate(tab);
    if (label.isEmpty()) return;
    const std::string shortcut = m_router.Shortcut(id);
    const QString key = shortcut.empty() ? QString() : KeyOf(shortcut).toString(QKeySequence::NativeText);
    const QString text = key.isEmpty() ? label : label + QLatin1Char('\t') + key;
    if (text == old) return;
    // A tool button shows the label, its tip the label and the key, unless
    // the tip was given on purpose.
    const bool ownTip = action->toolTip() != Plain(old);
    action->setText(text);
    action->setIconText(Plain(label));
    if (!ownTip) action->setToolTip(key.isEmpty() ? Plain(label) : QStringLiteral("%1 (%2)").arg(Plain(label), key));
}

void CCommandActions::InstallShortcuts(QWidget* window) {
    for (auto& [id, shortcut] : m_shortcuts) delete shortcut;
    m_shortcuts.clear();
    for (const auto& [id, keys] : m_router.Shortcuts()) {
        auto* shortcut = new QShortcut(KeyOf(keys), window);
        shortcut->setObjectName(QStringLiteral("key%1").arg(id));
        shortcut->setContext(Qt::WindowShortcut);
        // The router asks the command's enabling rule when the key arrives.
        connect(shortcut, &QShortcut::activated, this, [this, id = id] { m_execute(id); });
        m_shortcuts.emplace(id, shortcut);
    }
    for (auto& [id, action] : m_actions) ShowShortcut(id, action);
}

void CCommandActions::UpdateOne(uint32_t id, QAction* action) {
    const auto state = m_router.State(id);
    action->setEnabled(state && state->enabled);
    const bool checkable = state && (state->checkable || state->checked);
    action->setCheckable(checkable);
    if (checkable) action->setChecked(state->checked);
}

void CCommandActions::UpdateAll() {
    for (auto& [id, action] : m_actions) UpdateOne(id, action);
}

void CCommandActions::UpdateMenu(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        bool ok = false;
        const uint32_t id = action->data().toUInt(&ok);
        if (ok && id != 0 && m_actions.count(id)) UpdateOne(id, action);
    }
}

}  // namespace qk::app
