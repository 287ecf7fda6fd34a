/*
 * Runs the accessible_dump helper for a process and turns its output, one tab-separated line per
 * object, into a flat list that keeps the order of the lines, with depth telling the nesting.
 * Find, All and Dump work on that snapshot, so a caller must Read again to see a change. Find
 * returns a pointer into the tree's own list, valid only while the tree lives and is not changed.
 */
#include "AccessibleTree.h"

#include <QStringList>

#include "AppHarness.h"

namespace qk::test {

CAccessibleTree CAccessibleTree::Read(qint64 pid) {
    CAccessibleTree tree;
    int code = 0;
    const QString out =
        RunTool(CQuillockRun::BinFolder() + QStringLiteral("/accessible_dump"), {QString::number(pid)}, &code);
    if (code != 0) return tree;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        // The fields are depth, role, name, description, box and states; a shorter line is
        // dropped, and fields after the sixth are ignored.
        if (f.size() < 6) continue;
        AccessibleNode node;
        node.depth = f[0].toInt();
        node.role = f[1];
        node.name = f[2];
        node.description = f[3];
        const QStringList box = f[4].split(QLatin1Char(','));
        // The box is "x,y,width,height"; with any other number of parts the node is kept with a
        // zero rectangle.
        if (box.size() == 4) {
            node.x = box[0].toInt();
            node.y = box[1].toInt();
            node.width = box[2].toInt();
            node.height = box[3].toInt();
        }
        node.showing = f[5].contains(QStringLiteral("showing"));
        node.enabled = f[5].contains(QStringLiteral("enabled"));
        node.selected = f[5].contains(QStringLiteral("selected"));
        tree.m_nodes.push_back(node);
    }
    return tree;
}

const AccessibleNode* CAccessibleTree::Find(const QString& role, const QString& name) const {
    for (const AccessibleNode& node : m_nodes)
        if (node.showing && node.role == role && (name.isEmpty() || node.name == name)) return &node;
    return nullptr;
}

QVector<AccessibleNode> CAccessibleTree::All(const QString& role) const {
    QVector<AccessibleNode> found;
    for (const AccessibleNode& node : m_nodes)
        if (node.showing && node.role == role) found.push_back(node);
    return found;
}

std::string CAccessibleTree::Dump() const {
    std::string text;
    // Two spaces per level: a node of depth 3 is indented by 6.
    for (const AccessibleNode& node : m_nodes)
        text += std::string(size_t(node.depth) * 2, ' ') + node.role.toStdString() + " \"" + node.name.toStdString() +
                "\" (" + node.description.toStdString() + ")" + (node.showing ? "" : " hidden") + "\n";
    return text;
}

void ClickNode(const AccessibleNode& node) {
    // No --sync: it waits for a motion that never comes when the pointer is there already.
    RunTool(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(node.x + node.width / 2),
             QString::number(node.y + node.height / 2), QStringLiteral("click"), QStringLiteral("1")});
}

}  // namespace qk::test
