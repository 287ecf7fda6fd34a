/*
 * Builds the tray's login menu and leads a chosen item back to its entry. Rebuild makes a new
 * QMenu from the stored node, then reads the entry table under the database lock and numbers the
 * items by table index. Entry reverses that numbering, so a command number is good only until the
 * next Rebuild.
 */
#include "app/LoginMenu.h"

#include <QAction>
#include <QMenu>

#include "app/CommandActions.h"
#include "database/DbLock.h"
#include "database/PwdDatabase.h"
#include "options/Options.h"
#include "rsc/command_ids.h"
#include "rsc/string_ids.h"
#include "common/resource_strings.h"

namespace qk::app {

CLoginMenu::CLoginMenu(MenuNode trayMenu, KindIcons icons)
    : m_node(trayMenu.items.empty() ? MenuNode{} : trayMenu.items.front()), m_icons(std::move(icons)) {}

CLoginMenu::~CLoginMenu() = default;

void CLoginMenu::Rebuild(CDbLock& lock, const COptions& options, CCommandActions& actions) {
    m_menu = std::make_unique<QMenu>();
    m_menu->setObjectName(QStringLiteral("loginMenu"));
    FillMenu(m_menu.get(), m_node, actions);
    connect(m_menu.get(), &QMenu::aboutToShow, &actions, [this, &actions] { actions.UpdateMenu(m_menu.get()); });
    m_table.clear();
    {
        CDbAccess db(lock);
        if (db) m_table = CollectLoginMenuItems(*db.Db(), options);
    }
    if (!m_table.empty()) m_menu->addSeparator();
    for (size_t i = 0; i < m_table.size(); ++i) {
        const LoginMenuItem& item = m_table[i];
        // The number is the row's place in m_table: row 2 gets 3202, and Entry(3202) gives row 2
        // again.
        const uint32_t command = kLoginMenuFirstCommand + static_cast<uint32_t>(i);
        QAction* action = m_menu->addAction(QString::fromStdString(item.text));
        action->setData(command);
        action->setIcon(item.kind == kKindApp ? m_icons.app : item.kind == kKindWeb ? m_icons.web : m_icons.note);
        connect(action, &QAction::triggered, this, [this, command] { emit EntryChosen(command); });
    }
    m_menu->addAction(actions.Action(cmd::kFillChosenTree, QString::fromStdString(LoadString(ids::kTrayChooseLogin))));
}

const LoginMenuItem* CLoginMenu::Entry(uint32_t command) const {
    if (command < kLoginMenuFirstCommand) return nullptr;
    // The test above keeps this unsigned difference from wrapping round for smaller command
    // numbers.
    const size_t index = command - kLoginMenuFirstCommand;
    return index < m_table.size() ? &m_table[index] : nullptr;
}

}  // namespace qk::app
