#pragma once
// The web module as the login handler uses it: fill options, the address a
// browser window shows, a new browser window, and the checking and filling
// passes over a page.

#include "app/LoginServices.h"

namespace qk::ie {
class DevToolsAutomation;
}

namespace qk::app {

class CWebLogin final : public IWebLogin {
public:
    // The automation of the program's browser, borrowed for this object's life.
    explicit CWebLogin(ie::DevToolsAutomation& browser) : m_browser(browser) {}
    Plan FillPlan(const CPwdWebItem& entry, uint32_t requestFlags) override;
    std::optional<std::string> PageAddress(WindowHandle browser) override;
    WindowHandle OpenBrowser(const std::string& address, uint32_t attempts) override;
    bool SetPageContent(WindowHandle browser, CPwdWebItem& entry, uint32_t& options, std::string& address) override;
    bool PressSubmitKeys(WindowHandle browser) override;

private:
    ie::DevToolsAutomation& m_browser;
};

}  // namespace qk::app
