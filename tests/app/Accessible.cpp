/*
 * Finds, reads and clicks the controls of another process through the AT-SPI accessibility tree.
 * Walk is the common path: it goes from the desktop to the applications with the given process id
 * and down through their windows, handing the objects it meets to a visitor until one answers
 * true. The queries are visitors that match on role and name, while clicking takes the rectangle
 * so found and drives xdotool at its centre. A rectangle is a snapshot and goes stale once the
 * window moves.
 */
#include "Accessible.h"

#include <atspi/atspi.h>

#include <QThread>
#include <functional>
#include <memory>

#include "AppHarness.h"

namespace qk::test {

namespace {

// Releases the GObject reference that the AT-SPI getters hand to their caller, so that a
// unique_ptr gives it back on early returns too.
struct Unref {
    void operator()(gpointer p) const {
        if (p) g_object_unref(p);
    }
};
using AccessiblePtr = std::unique_ptr<AtspiAccessible, Unref>;

// Takes over a string returned by AT-SPI and frees it after copying; null becomes an empty string,
// and g_free accepts null.
QString Owned(gchar* text) {
    QString s = QString::fromUtf8(text ? text : "");
    g_free(text);
    return s;
}

// Qt marks its top-level windows visible but not showing; controls inside
// them are showing while they are on screen.
bool Showing(AtspiAccessible* a, bool topLevel) {
    std::unique_ptr<AtspiStateSet, Unref> set(atspi_accessible_get_state_set(a));
    return set && atspi_state_set_contains(set.get(), topLevel ? ATSPI_STATE_VISIBLE : ATSPI_STATE_SHOWING);
}

// Visits the showing accessibles of the process (of its top-level windows
// whose name holds `window`, when given), depth first, until `visit` answers true.
void Walk(qint64 pid, const std::function<bool(AtspiAccessible*)>& visit, const QString& window = {}) {
    // A function-local static runs atspi_init once per process, on the first walk, before the
    // desktop is asked for.
    static const bool initialised = atspi_init() >= 0;
    (void)initialised;
    AccessiblePtr desktop(atspi_get_desktop(0));
    if (!desktop) return;
    const int apps = atspi_accessible_get_child_count(desktop.get(), nullptr);
    for (int i = 0; i < apps; ++i) {
        AccessiblePtr app(atspi_accessible_get_child_at_index(desktop.get(), i, nullptr));
        // An application that has gone since the count gives null and is skipped. The loop goes on
        // after a matching one, so several applications with the same pid are all covered.
        if (!app || atspi_accessible_get_process_id(app.get(), nullptr) != guint(pid)) continue;
        std::function<bool(AtspiAccessible*, int)> down = [&](AtspiAccessible* a, int depth) {
            // Depth 0 lists the application's windows, so the objects inside them start at depth
            // 1. The caps of 40 levels and 500 children per object bound the walk when a tree is
            // very deep or reports a huge child count.
            if (depth > 40) return false;
            const int n = atspi_accessible_get_child_count(a, nullptr);
            for (int c = 0; c < n && c < 500; ++c) {
                AccessiblePtr child(atspi_accessible_get_child_at_index(a, c, nullptr));
                // Top-level windows (popup menus among them) are walked whatever
                // their state; hidden ones have no showing controls.
                if (!child || (depth > 0 && !Showing(child.get(), false))) continue;
                // The name filter applies to the windows only; a window that fails it is skipped
                // with all it contains.
                if (depth == 0 && !window.isEmpty() &&
                    !Owned(atspi_accessible_get_name(child.get(), nullptr)).contains(window))
                    continue;
                // An object is offered before its children, and a true answer unwinds every level
                // of the recursion and ends the walk.
                if (visit(child.get()) || down(child.get(), depth + 1)) return true;
            }
            return false;
        };
        if (down(app.get(), 0)) return;
    }
}

// A name as matched: without mnemonics and without a menu item's shortcut text.
QString Plain(QString name) { return name.remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0); }

}  // namespace

std::optional<QRect> FindAccessible(qint64 pid, const QString& role, const QString& name) {
    return FindAccessibleIn(pid, {}, role, name);
}

std::optional<QRect> FindAccessibleIn(qint64 pid, const QString& window, const QString& role, const QString& name) {
    std::optional<QRect> found;
    Walk(
        pid,
        [&](AtspiAccessible* a) {
            if (Owned(atspi_accessible_get_role_name(a, nullptr)) != role) return false;
            // Names are compared in stripped form: "&Open\tCtrl+O" on the bus matches the argument
            // "Open", while an argument that holds an ampersand can never match.
            if (Plain(Owned(atspi_accessible_get_name(a, nullptr))) != name) return false;
            AtspiComponent* component = atspi_accessible_get_component_iface(a);
            if (!component) return false;
            AtspiRect* r = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
            g_object_unref(component);
            if (!r) return false;
            // A match with an empty rectangle is passed over and the walk continues, since it has
            // no spot to click.
            if (r->width > 0 && r->height > 0) found = QRect(r->x, r->y, r->width, r->height);
            g_free(r);
            return found.has_value();
        },
        window);
    return found;
}

bool AccessibleEnabled(qint64 pid, const QString& role, const QString& name) {
    bool enabled = false;
    Walk(pid, [&](AtspiAccessible* a) {
        if (Owned(atspi_accessible_get_role_name(a, nullptr)) != role) return false;
        if (Plain(Owned(atspi_accessible_get_name(a, nullptr))) != name) return false;
        std::unique_ptr<AtspiStateSet, Unref> set(atspi_accessible_get_state_set(a));
        enabled = set && atspi_state_set_contains(set.get(), ATSPI_STATE_SENSITIVE);
        // Ends at the first match, so a disabled control decides the answer even when an enabled
        // one with the same role and name follows.
        return true;
    });
    return enabled;
}

std::optional<QRect> WaitAccessible(qint64 pid, const QString& role, const QString& name,
                                    std::chrono::milliseconds timeout) {
    std::optional<QRect> found;
    WaitUntil([&] { return (found = FindAccessible(pid, role, name)).has_value(); }, timeout);
    return found;
}

namespace {

// Visits the first showing accessible with the role and name; false when none shows.
bool WithAccessible(qint64 pid, const QString& role, const QString& name,
                    const std::function<void(AtspiAccessible*)>& use) {
    bool found = false;
    Walk(pid, [&](AtspiAccessible* a) {
        if (Owned(atspi_accessible_get_role_name(a, nullptr)) != role) return false;
        if (Plain(Owned(atspi_accessible_get_name(a, nullptr))) != name) return false;
        // The pointer is borrowed from Walk, which releases it after this visit, so the callback
        // must copy out what it needs.
        use(a);
        return found = true;
    });
    return found;
}

}  // namespace

std::optional<QString> AccessibleText(qint64 pid, const QString& role, const QString& name) {
    QString text;
    const bool found = WithAccessible(pid, role, name, [&](AtspiAccessible* a) {
        text = Owned(atspi_accessible_get_name(a, nullptr));
        // A text interface wins over the name. Offsets 0 to -1 ask for the whole content, so an
        // empty text field gives an empty string, not its label.
        if (AtspiText* iface = atspi_accessible_get_text_iface(a)) {
            text = Owned(atspi_text_get_text(iface, 0, -1, nullptr));
            g_object_unref(iface);
        }
    });
    return found ? std::optional<QString>(text) : std::nullopt;
}

std::optional<bool> AccessibleChecked(qint64 pid, const QString& role, const QString& name) {
    bool checked = false;
    const bool found = WithAccessible(pid, role, name, [&](AtspiAccessible* a) {
        std::unique_ptr<AtspiStateSet, Unref> set(atspi_accessible_get_state_set(a));
        checked = set && atspi_state_set_contains(set.get(), ATSPI_STATE_CHECKED);
    });
    return found ? std::optional<bool>(checked) : std::nullopt;
}

QStringList AccessibleNames(qint64 pid, const QString& role) {
    QStringList names;
    Walk(pid, [&](AtspiAccessible* a) {
        if (Owned(atspi_accessible_get_role_name(a, nullptr)) == role)
            names << Owned(atspi_accessible_get_name(a, nullptr));
        // Answering false throughout makes the walk cover the whole process instead of stopping at
        // a match.
        return false;
    });
    return names;
}

QString AccessibleDump(qint64 pid) {
    QStringList lines;
    Walk(pid, [&](AtspiAccessible* a) {
        lines << Owned(atspi_accessible_get_role_name(a, nullptr)) + QLatin1Char(':') +
                     Owned(atspi_accessible_get_name(a, nullptr));
        return false;
    });
    return lines.join(QLatin1Char('|'));
}

void ClickAt(const QRect& area, int count, int button) {
    const QPoint c = area.center();
    // "mousemove --sync" never returns when the pointer is already there: move, then
    // wait until the server reports the pointer at the spot.
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(c.x()), QString::number(c.y())});
    // The trailing space ends the number: without it a pointer at y 120 would pass for a target of
    // y 12.
    const QString at = QStringLiteral("x:%1 y:%2 ").arg(c.x()).arg(c.y());
    WaitUntil([&] { return RunTool(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation")}).startsWith(at); },
              std::chrono::seconds(5));
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count),
                                        QStringLiteral("--delay"), QStringLiteral("80"), QString::number(button)});
}

bool ClickIn(qint64 pid, const QString& window, const QString& role, const QString& name) {
    std::optional<QRect> area;
    WaitUntil([&] { return (area = FindAccessibleIn(pid, window, role, name)).has_value(); });
    if (!area) return false;
    ClickAt(*area);
    return true;
}

bool Click(qint64 pid, const QString& role, const QString& name, int count) {
    const auto area = WaitAccessible(pid, role, name);
    if (!area) return false;
    ClickAt(*area, count);
    return true;
}

}  // namespace qk::test
