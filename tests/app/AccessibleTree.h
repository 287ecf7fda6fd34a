#pragma once
// What a program shows, read through the accessibility bus (by the
// accessible_dump helper): the objects of its windows with their role, name,
// description (Qt gives a widget's tooltip there) and place on the screen.

#include <QString>
#include <QVector>

namespace qk::test {

struct AccessibleNode {
    int depth = 0;
    QString role, name, description;
    int x = 0, y = 0, width = 0, height = 0;
    bool showing = false, enabled = false, selected = false;
};

class CAccessibleTree {
public:
    // Reads the tree of process pid; empty when it has none on the bus (yet).
    static CAccessibleTree Read(qint64 pid);
    const QVector<AccessibleNode>& Nodes() const { return m_nodes; }
    bool Empty() const { return m_nodes.isEmpty(); }
    // The first showing object of `role` whose name is `name` (any name when empty); null when none.
    const AccessibleNode* Find(const QString& role, const QString& name = {}) const;
    // Every showing object of `role`.
    QVector<AccessibleNode> All(const QString& role) const;
    // The whole tree as text, for failure messages.
    std::string Dump() const;

private:
    QVector<AccessibleNode> m_nodes;
};

// Clicks the middle of the object with the pointer (XTest).
void ClickNode(const AccessibleNode& node);

}  // namespace qk::test
