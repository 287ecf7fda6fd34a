/*
 * Turns a menu stored as JSON into a MenuNode tree, then into live Qt menus. A menu number is
 * resolved to a file, which is parsed whole before anything is built, so a rejected file leaves no
 * half-filled menu. Filling walks the tree recursively, and every submenu it creates has its
 * entries updated through CCommandActions just before it opens.
 */
#include "app/ResourceMenus.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>

#include "app/CommandActions.h"
#include "resources/ResourceLibrary.h"

namespace qk::app {

namespace {

constexpr int kMaxMenuDepth = 8;

std::optional<MenuNode> ParseNode(const QJsonObject& object, int depth) {
    // The root is depth 0, so eight levels of items below it are accepted. A ninth rejects the
    // whole menu, not just that branch, and bounds the recursion.
    if (depth > kMaxMenuDepth) return std::nullopt;
    MenuNode node;
    // Missing keys are no error: they read as false, an empty text and command 0.
    node.separator = object.value(QStringLiteral("separator")).toBool();
    node.text = object.value(QStringLiteral("text")).toString();
    node.command = static_cast<uint32_t>(object.value(QStringLiteral("command")).toInteger());
    for (const QJsonValue& child : object.value(QStringLiteral("items")).toArray()) {
        auto item = ParseNode(child.toObject(), depth + 1);
        if (!item) return std::nullopt;
        node.items.push_back(std::move(*item));
    }
    return node;
}

}  // namespace

std::optional<MenuNode> ParseMenu(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    return ParseNode(doc.object(), 0);
}

std::optional<MenuNode> LoadMenuResource(const ResourceLibrary& library, uint32_t id) {
    const QString path = library.ResourcePath(rsc::ResourceKind::kMenu, id);
    if (path.isEmpty()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return ParseMenu(file.readAll());
}

// Only the submenus get the update on opening; for `menu` itself the caller must arrange it, as
// FillMenuBar does.
void FillMenu(QMenu* menu, const MenuNode& node, CCommandActions& actions) {
    for (const MenuNode& item : node.items) {
        if (item.separator) {
            menu->addSeparator();
        } else if (!item.items.empty() || item.command == 0) {
            // Children win over a command given beside them, and command 0 without children still
            // makes an empty submenu.
            QMenu* sub = menu->addMenu(item.text);
            FillMenu(sub, item, actions);
            QObject::connect(sub, &QMenu::aboutToShow, &actions, [sub, &actions] { actions.UpdateMenu(sub); });
        } else {
            menu->addAction(actions.MenuAction(item.command, item.text, menu));
        }
    }
}

void FillMenuBar(QMenuBar* bar, const MenuNode& node, CCommandActions& actions) {
    for (const MenuNode& item : node.items) {
        QMenu* sub = bar->addMenu(item.text);
        FillMenu(sub, item, actions);
        QObject::connect(sub, &QMenu::aboutToShow, &actions, [sub, &actions] { actions.UpdateMenu(sub); });
    }
}

}  // namespace qk::app
