#pragma once
// The web module as the login handler uses it: fill options, the address a
// browser window shows, a new browser window, and the checking and filling
// passes over a page.

#include "app/LoginServices.h"

namespace qk::app {

class CWebLogin final : public IWebLogin {
public:
    Plan FillPlan(const CPwdWebItem& entry, uint32_t requestFlags) override;
    std::optional<std::string> PageAddress(WindowHandle browser) override;
    WindowHandle OpenBrowser(const std::string& address, uint32_t attempts) override;
    bool SetPageContent(WindowHandle browser, CPwdWebItem& entry, uint32_t& options, std::string& address) override;
    bool PressSubmitKeys(WindowHandle browser) override;
};

}  // namespace qk::app
