#include "PageKeys.h"

namespace qk::ie {

namespace {

// The pause after a Tab, so that the page's focus handlers run before the next key.
constexpr int kAfterTabMs = 150;

struct KeyDescription {
    const char* key;
    int virtualKey;
    const char* text;  // what the key types; empty for a key without text
};

KeyDescription Describe(PageKey key) {
    switch (key) {
    case PageKey::kTab:
        return {"Tab", 9, ""};
    case PageKey::kEnter:
        return {"Enter", 13, "\r"};
    }
    return {"", 0, ""};
}

}  // namespace

bool PressPageKeys(DevToolsAutomation& automation, WndHandle window, const std::vector<PageKey>& keys) {
    const QString target = automation.TargetOfWindow(window);
    if (target.isEmpty()) return false;
    BrowserConnection& connection = automation.Connection();
    try {
        const QString session = connection.SessionFor(target);
        if (session.isEmpty()) return false;
        connection.Call("Page.bringToFront", {}, session);
        // Stays on for the session: the page keeps counting as focused while
        // the keys of this and later submits arrive.
        connection.Call("Emulation.setFocusEmulationEnabled", QJsonObject{{"enabled", true}}, session);
        for (PageKey key : keys) {
            const KeyDescription d = Describe(key);
            QJsonObject down{{"type", *d.text ? "keyDown" : "rawKeyDown"},
                             {"key", d.key},
                             {"code", d.key},
                             {"windowsVirtualKeyCode", d.virtualKey},
                             {"nativeVirtualKeyCode", d.virtualKey}};
            if (*d.text) {
                down["text"] = d.text;
                down["unmodifiedText"] = d.text;
            }
            connection.Call("Input.dispatchKeyEvent", down, session);
            connection.Call("Input.dispatchKeyEvent",
                            QJsonObject{{"type", "keyUp"},
                                        {"key", d.key},
                                        {"code", d.key},
                                        {"windowsVirtualKeyCode", d.virtualKey},
                                        {"nativeVirtualKeyCode", d.virtualKey}},
                            session);
            if (key == PageKey::kTab) connection.Pump(kAfterTabMs);
        }
    } catch (const IeAutomationError&) {
        return false;
    }
    return true;
}

}  // namespace qk::ie
