#pragma once
// An options object over an in-memory store, and the applier over recording
// fakes for the window system, the document and the hot-key service.

#include <set>
#include <string>
#include <vector>

#include "MemorySettingsStore.h"
#include "options/Options.h"
#include "options/SettingsApplier.h"

namespace qk {

inline constexpr const char* kRoot = "Software\\Tarnwick\\Quillock";
inline constexpr const char* kSettings = "Software\\Tarnwick\\Quillock\\Settings";
inline constexpr const char* kCard = "Software\\Tarnwick\\Quillock\\Card";
inline constexpr const char* kWinPos = "Software\\Tarnwick\\Quillock\\WinPos";

// Behaves like RegisterHotKey: an id can be registered once, unregistering an
// id that is not registered is refused, and chosen virtual keys are "taken".
class CFakeHotkeys : public IHotkeyRegistrar {
public:
    struct Call {
        char what;  // 'R' register, 'U' unregister
        int id;
        bool ok;
        bool operator==(const Call&) const = default;
    };
    bool Register(int id, uint32_t modifiers, uint32_t virtualKey) override {
        bool ok = !taken.count(virtualKey) && !registered.count(id);
        if (ok) {
            registered.insert(id);
            keys[id] = {modifiers, virtualKey};
        }
        calls.push_back({'R', id, ok});
        return ok;
    }
    bool Unregister(int id) override {
        bool ok = registered.erase(id) > 0;
        calls.push_back({'U', id, ok});
        return ok;
    }
    std::set<uint32_t> taken;
    std::set<int> registered;
    std::map<int, std::pair<uint32_t, uint32_t>> keys;  // id -> (modifiers, virtual key)
    std::vector<Call> calls;
};

class CFakeDocument : public qk::IDefaultDatabaseOpener {
public:
    void OpenDocumentFile(const std::string& path) override { opened.push_back(path); }
    std::vector<std::string> opened;
};

class CFakeWindows : public qk::IForegroundWindow {
public:
    uint32_t Foreground() const override { return foreground; }
    bool Exists(uint32_t window) const override { return alive.count(window) > 0; }
    void SetForeground(uint32_t window) override { raised.push_back(window); }
    uint32_t foreground = 0;
    std::set<uint32_t> alive;
    std::vector<uint32_t> raised;
};

struct OptionsFixture {
    CMemorySettingsStore store;
    CFakeDocument document;
    CFakeWindows windows;
    CFakeHotkeys hotkeys;
    COptions options{store};
    qk::CSettingsApplier applier{document, windows, hotkeys};
};

}  // namespace qk
