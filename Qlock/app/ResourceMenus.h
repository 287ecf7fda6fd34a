#pragma once
// Menus of the resource library, kept there as data (a JSON tree per menu
// number) and built into QMenus whose items are the shared command actions.
//
// Format: {"items": [ {"text": "&File", "items": [...]},
//                     {"text": "E&xit", "command": 32771},
//                     {"separator": true} ]}

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class QMenu;
class QMenuBar;

namespace qk {
class ResourceLibrary;
}

namespace qk::app {

class CCommandActions;

struct MenuNode {
    QString text;
    uint32_t command = 0;  // 0 for a submenu or a separator
    bool separator = false;
    std::vector<MenuNode> items;
};

// The menu `id`; nullopt when the library has none or it cannot be read.
std::optional<MenuNode> LoadMenuResource(const ResourceLibrary& library, uint32_t id);
std::optional<MenuNode> ParseMenu(const QByteArray& json);

// Appends the node's items to `menu` (submenus become child menus).
void FillMenu(QMenu* menu, const MenuNode& node, CCommandActions& actions);
void FillMenuBar(QMenuBar* bar, const MenuNode& node, CCommandActions& actions);

}  // namespace qk::app
