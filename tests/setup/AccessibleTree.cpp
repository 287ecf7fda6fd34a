/*
 * Reads the user interface of another process over AT-SPI into a flat list. ShowingObjects looks
 * through the applications on the desktop for the process id, and Walk copies each accepted object
 * and then its children, depth first. Find searches the finished list, so its first match is the
 * earliest in that order.
 */
#include "AccessibleTree.h"

#include <atspi/atspi.h>

namespace qk::setup::test {

namespace {

// Takes ownership of the string and frees it; null gives an empty QString.
QString Take(gchar* text) {
    const QString out = text ? QString::fromUtf8(text) : QString();
    g_free(text);
    return out;
}

// Borrows the object: the caller keeps its reference and releases it. The depth limit ends the
// recursion even if the tree is very deep or loops.
void Walk(AtspiAccessible* object, int depth, std::vector<AccessibleNode>& out) {
    if (!object || depth > 40) return;
    AtspiStateSet* states = atspi_accessible_get_state_set(object);
    const bool showing = states && atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
    AccessibleNode node;
    node.role = Take(atspi_accessible_get_role_name(object, nullptr));
    if (states) {
        node.enabled = atspi_state_set_contains(states, ATSPI_STATE_ENABLED);
        node.checked = atspi_state_set_contains(states, ATSPI_STATE_CHECKED);
        node.focused = atspi_state_set_contains(states, ATSPI_STATE_FOCUSED);
        g_object_unref(states);
    }
    // The application (depth 0) and its direct children (depth 1) are kept even when not marked as
    // showing. Below that, a hidden object is dropped with its whole subtree. The state set is
    // already released, so returning here leaks nothing.
    if (depth > 1 && !showing) return;
    node.name = Take(atspi_accessible_get_name(object, nullptr));
    if (AtspiText* text = atspi_accessible_get_text_iface(object)) {
        // An end offset of -1 means up to the end of the text.
        node.text = Take(atspi_text_get_text(text, 0, -1, nullptr));
        g_object_unref(text);
    }
    if (AtspiComponent* component = atspi_accessible_get_component_iface(object)) {
        if (AtspiRect* r = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr)) {
            node.extents = QRect(r->x, r->y, r->width, r->height);
            g_free(r);
        }
        g_object_unref(component);
    }
    out.push_back(node);
    // The folder tree and lists can hold thousands of rows; their rows are not needed.
    if (node.role == QLatin1String("tree") || node.role == QLatin1String("tree table") ||
        node.role == QLatin1String("list"))
        return;
    const gint count = atspi_accessible_get_child_count(object, nullptr);
    for (gint i = 0; i < count && i < 200; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, nullptr);
        // Walk accepts a null child, but g_object_unref does not, hence the check after it.
        Walk(child, depth + 1, out);
        if (child) g_object_unref(child);
    }
}

}  // namespace

std::vector<AccessibleNode> ShowingObjects(qint64 pid) {
    // A static initializer runs once, so later calls do not initialize the library again.
    static const bool ready = atspi_init() >= 0;
    (void)ready;
    std::vector<AccessibleNode> nodes;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    const gint apps = atspi_accessible_get_child_count(desktop, nullptr);
    for (gint i = 0; i < apps; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
        if (app && qint64(atspi_accessible_get_process_id(app, nullptr)) == pid) Walk(app, 0, nodes);
        if (app) g_object_unref(app);
    }
    g_object_unref(desktop);
    return nodes;
}

// The result points into the given vector, so it is valid only while that vector lives unchanged.
// The name must match exactly; no match gives null.
const AccessibleNode* Find(const std::vector<AccessibleNode>& nodes, const QString& role, const QString& name) {
    for (const AccessibleNode& node : nodes)
        if ((role.isEmpty() || node.role == role) && node.name == name) return &node;
    return nullptr;
}

}  // namespace qk::setup::test
