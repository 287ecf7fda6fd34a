#pragma once
// The automatic login's view of our browser: which focused windows are
// browser windows of ours, and the address, title and load state of the page
// they show.

#include "automation/IeAutomation.h"
#include "targets/WebPageSource.h"

namespace qk {

class CIeWebPageSource final : public qk::IWebPageSource {
public:
    // The automation of the program's browser, borrowed for this object's life.
    explicit CIeWebPageSource(ie::IBrowserAutomation& automation) : m_automation(automation) {}
    std::optional<qk::WindowHandle> BrowserWindowOf(qk::WindowHandle w) override;
    // A page still loading answers complete = false (and no address or title).
    std::optional<qk::WebPageState> CurrentPage(qk::WindowHandle browserWindow) override;

private:
    ie::IBrowserAutomation& m_automation;
};

}  // namespace qk
