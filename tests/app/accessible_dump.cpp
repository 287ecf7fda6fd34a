// accessible_dump PID: prints the accessibility tree of the application of
// process PID, one object a line, for the end-to-end tests to read what the
// program shows: depth, role, name, description, screen extents and whether
// it is showing, enabled and selected, tab-separated (tabs and line ends inside texts
// become spaces). A separate process, so that a slow or stuck accessibility
// bus only costs the test a time-out, never a hang.

#include <atspi/atspi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kMaxDepth = 40;
constexpr int kMaxChildren = 400;

std::string Clean(gchar* owned) {
    std::string text = owned ? owned : "";
    g_free(owned);
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

void Dump(AtspiAccessible* node, int depth) {
    const std::string role = Clean(atspi_accessible_get_role_name(node, nullptr));
    const std::string name = Clean(atspi_accessible_get_name(node, nullptr));
    const std::string description = Clean(atspi_accessible_get_description(node, nullptr));
    int x = 0, y = 0, w = 0, h = 0;
    if (AtspiComponent* component = atspi_accessible_get_component_iface(node)) {
        if (AtspiRect* r = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr)) {
            x = r->x, y = r->y, w = r->width, h = r->height;
            g_free(r);
        }
        g_object_unref(component);
    }
    bool showing = false, enabled = false, selected = false;
    if (AtspiStateSet* states = atspi_accessible_get_state_set(node)) {
        showing = atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
        enabled = atspi_state_set_contains(states, ATSPI_STATE_ENABLED);
        selected = atspi_state_set_contains(states, ATSPI_STATE_SELECTED);
        g_object_unref(states);
    }
    std::printf("%d\t%s\t%s\t%s\t%d,%d,%d,%d\t%s%s%s\n", depth, role.c_str(), name.c_str(), description.c_str(), x, y,
                w, h, showing ? "showing " : "", enabled ? "enabled " : "", selected ? "selected" : "");
    if (depth >= kMaxDepth) return;
    const int count = atspi_accessible_get_child_count(node, nullptr);
    for (int i = 0; i < count && i < kMaxChildren; ++i) {
        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, nullptr)) {
            Dump(child, depth + 1);
            g_object_unref(child);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: accessible_dump PID\n");
        return 2;
    }
    const unsigned pid = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    if (atspi_init() < 0) return 1;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop) return 1;
    const int count = atspi_accessible_get_child_count(desktop, nullptr);
    int found = 0;
    for (int i = 0; i < count; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
        if (!app) continue;
        if (atspi_accessible_get_process_id(app, nullptr) == pid) {
            Dump(app, 0);
            found = 1;
        }
        g_object_unref(app);
    }
    g_object_unref(desktop);
    return found ? 0 : 1;
}
