#pragma once
// How a browser window of ours is known to the window system. Under X11 it is
// the X window Chromium made for it (X11BrowserWindowMap.cpp); a headless
// browser has no X windows, so its windows get handles of their own, with the
// top bit set (X11 window ids never have it).

#include <memory>
#include <optional>
#include <string>

#include "BrowserConnection.h"
#include "automation/IeAutomation.h"

namespace qk::ie {

class IBrowserWindowMap {
public:
    virtual ~IBrowserWindowMap() = default;
    // The window of a Chromium window (its bounds and the title of its page); 0 when not found.
    virtual WndHandle WindowFor(const BrowserWindowBounds& bounds, const std::string& title) = 0;
    // Window-system questions about any window (0 / false / "" when unknown).
    virtual bool IsWindow(WndHandle w) = 0;
    virtual WndHandle TopLevel(WndHandle w) = 0;
    virtual std::string Title(WndHandle w) = 0;
    virtual WndHandle WindowFromPoint(IePoint screen) = 0;
    // The browser's window id behind a handle this map made itself (headless); none otherwise.
    virtual std::optional<int> BrowserWindowOf(WndHandle) { return std::nullopt; }
};

// Handles for the windows of a headless browser.
std::unique_ptr<IBrowserWindowMap> MakeHeadlessWindowMap();
// The X11 map for a browser on the display of $DISPLAY; nullptr when there is no display.
std::unique_ptr<IBrowserWindowMap> MakeX11WindowMap(pid_t browserPid);

constexpr WndHandle kHeadlessWindowBit = 0x80000000u;

}  // namespace qk::ie
