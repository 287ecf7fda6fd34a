#include "x11/AccessibleFocus.h"

#include <atspi/atspi.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace qk {

namespace {

// A bounded walk: an application's window seldom has more controls than this.
constexpr int kMaxVisited = 2000;
constexpr int kMaxDepth = 32;

struct Unref {
    void operator()(gpointer p) const
    {
        if (p)
            g_object_unref(p);
    }
};
using AccessiblePtr = std::unique_ptr<AtspiAccessible, Unref>;
using StateSetPtr = std::unique_ptr<AtspiStateSet, Unref>;

AccessiblePtr ChildAt(AtspiAccessible* parent, int i)
{
    return AccessiblePtr(atspi_accessible_get_child_at_index(parent, i, nullptr));
}

bool HasState(AtspiAccessible* a, AtspiStateType state)
{
    StateSetPtr set(atspi_accessible_get_state_set(a));
    return set && atspi_state_set_contains(set.get(), state);
}

std::string Text(gchar* owned)
{
    std::string text = owned ? owned : "";
    g_free(owned);
    return text;
}

std::string RoleName(AtspiAccessible* a)
{
    return Text(atspi_accessible_get_role_name(a, nullptr));
}

AccessiblePtr FindApplication(uint32_t pid)
{
    AccessiblePtr desktop(atspi_get_desktop(0));
    if (!desktop)
        return nullptr;
    // Without a running GLib loop the cached list of applications goes stale.
    atspi_accessible_clear_cache(desktop.get());
    const int count = atspi_accessible_get_child_count(desktop.get(), nullptr);
    for (int i = 0; i < count; ++i) {
        AccessiblePtr app = ChildAt(desktop.get(), i);
        if (app && atspi_accessible_get_process_id(app.get(), nullptr) == pid)
            return app;
    }
    return nullptr;
}

AccessiblePtr FindFrame(AtspiAccessible* app, const std::string& title)
{
    const int count = atspi_accessible_get_child_count(app, nullptr);
    AccessiblePtr byTitle;
    AccessiblePtr only;
    for (int i = 0; i < count; ++i) {
        AccessiblePtr frame = ChildAt(app, i);
        if (!frame)
            continue;
        if (HasState(frame.get(), ATSPI_STATE_ACTIVE))
            return frame;
        if (!byTitle && !title.empty() && Text(atspi_accessible_get_name(frame.get(), nullptr)) == title)
            byTitle = AccessiblePtr(static_cast<AtspiAccessible*>(g_object_ref(frame.get())));
        if (count == 1)
            only = std::move(frame);
    }
    return byTitle ? std::move(byTitle) : std::move(only);
}

// Depth-first through showing objects; the path holds the roles from the frame down.
AccessiblePtr FindFocused(AtspiAccessible* node, int depth, int& visited, std::vector<std::string>& path)
{
    if (++visited > kMaxVisited || depth > kMaxDepth)
        return nullptr;
    path.push_back(RoleName(node));
    StateSetPtr states(atspi_accessible_get_state_set(node));
    if (states && atspi_state_set_contains(states.get(), ATSPI_STATE_FOCUSED))
        return AccessiblePtr(static_cast<AtspiAccessible*>(g_object_ref(node)));
    if (depth == 0 || (states && atspi_state_set_contains(states.get(), ATSPI_STATE_SHOWING))) {
        const int count = atspi_accessible_get_child_count(node, nullptr);
        for (int i = 0; i < count; ++i) {
            AccessiblePtr child = ChildAt(node, i);
            if (!child)
                continue;
            if (AccessiblePtr found = FindFocused(child.get(), depth + 1, visited, path))
                return found;
        }
    }
    path.pop_back();
    return nullptr;
}

}  // namespace

CAccessibleFocus::CAccessibleFocus()
{
    // 0: started now, 1: someone in the process started it before; the bus
    // connection is kept for the whole run, as libatspi expects.
    const int status = atspi_init();
    m_available = status == 0 || status == 1;
}

std::optional<FocusedAccessible> CAccessibleFocus::FocusedObject(uint32_t pid, const std::string& title) const
{
    if (!m_available || pid == 0)
        return std::nullopt;
    AccessiblePtr app = FindApplication(pid);
    if (!app)
        return std::nullopt;
    // Fresh answers on every question: states change without us seeing the events.
    atspi_accessible_set_cache_mask(app.get(), ATSPI_CACHE_NONE);
    atspi_accessible_clear_cache(app.get());
    AccessiblePtr frame = FindFrame(app.get(), title);
    if (!frame)
        return std::nullopt;
    int visited = 0;
    std::vector<std::string> path;
    AccessiblePtr focused = FindFocused(frame.get(), 0, visited, path);
    if (!focused)
        return std::nullopt;

    FocusedAccessible result;
    result.indexInParent = std::max(0, atspi_accessible_get_index_in_parent(focused.get(), nullptr));
    result.roleName = path.back();
    for (const std::string& role : path)
        result.rolePath += (result.rolePath.empty() ? "" : ">") + role;
    return result;
}

}  // namespace qk
