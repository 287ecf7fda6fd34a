/*
 * Hands out made-up handles for browser windows that have no window-system handle. WindowFor
 * stores each one under the browser's window id, and BrowserWindowOf searches the same map the
 * other way, so a handle leads back to its id as long as both calls go to one object.
 */
#include <map>

#include "BrowserWindowMap.h"

namespace qk::ie {

namespace {

class HeadlessWindowMap final : public IBrowserWindowMap {
public:
    WndHandle WindowFor(const BrowserWindowBounds& bounds, const std::string&) override {
        auto it = m_handles.find(bounds.windowId);
        if (it != m_handles.end()) return it->second;
        // The first id gets the marker bit with 1, the next with 2; a known id has returned above
        // and keeps its handle.
        WndHandle h = kHeadlessWindowBit | m_next++;
        m_handles[bounds.windowId] = h;
        return h;
    }
    // Whether such a window still exists is the browser's to say (the caller asks it).
    bool IsWindow(WndHandle w) override { return (w & kHeadlessWindowBit) != 0; }
    WndHandle TopLevel(WndHandle w) override { return w; }
    std::string Title(WndHandle) override { return {}; }
    WndHandle WindowFromPoint(IePoint) override { return 0; }
    std::optional<int> BrowserWindowOf(WndHandle w) override {
        for (const auto& [id, handle] : m_handles)
            if (handle == w) return id;
        return std::nullopt;
    }

private:
    std::map<int, WndHandle> m_handles;
    WndHandle m_next = 1;
};

}  // namespace

std::unique_ptr<IBrowserWindowMap> MakeHeadlessWindowMap() { return std::make_unique<HeadlessWindowMap>(); }

}  // namespace qk::ie
