#pragma once
// What a process shows through the accessibility bus (AT-SPI): its showing
// objects with role, name, text, states and place on the screen. The wizard
// test reads its pages this way, as a screen reader would.

#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

namespace qk::setup::test {

struct AccessibleNode {
    QString role;
    QString name;
    QString text;  // the contents of text objects
    bool enabled = false;
    bool checked = false;
    bool focused = false;
    QRect extents;  // screen coordinates
};

// The showing objects of the application with this process id.
std::vector<AccessibleNode> ShowingObjects(qint64 pid);
// The first showing object with this role and name (empty role: any).
const AccessibleNode* Find(const std::vector<AccessibleNode>& nodes, const QString& role, const QString& name);

}  // namespace qk::setup::test
