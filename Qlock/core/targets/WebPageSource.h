#pragma once
// What the automatic login asks the browser side about a focused window.
// The browser connection implements it; until one is attached the program
// uses CNoWebPageSource, which never sees a browser.

#include <optional>
#include <string>

#include "targets/WindowSystem.h"

namespace qk {

// The live page of a browser window: address, title and whether it has
// finished loading (the page-complete flag of the page description).
struct WebPageState {
    std::string address;
    std::string title;
    bool complete = false;
};

class IWebPageSource {
public:
    virtual ~IWebPageSource() = default;
    // When w lies in a page view of a browser that this program drives: the
    // browser's top window (the one the handled list and login requests name).
    virtual std::optional<WindowHandle> BrowserWindowOf(WindowHandle w) = 0;
    // The current page's address and title; nullopt when it cannot be read.
    virtual std::optional<WebPageState> CurrentPage(WindowHandle browserWindow) = 0;
};

class CNoWebPageSource final : public IWebPageSource {
public:
    std::optional<WindowHandle> BrowserWindowOf(WindowHandle) override { return std::nullopt; }
    std::optional<WebPageState> CurrentPage(WindowHandle) override { return std::nullopt; }
};

}  // namespace qk
