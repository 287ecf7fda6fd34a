/*
 * Adapts the login handler's web interface to the browser automation functions, passing the one
 * borrowed automation object to each call that touches a browser. It keeps no state between calls,
 * so the caller carries the options and the address from one step to the next.
 */
#include "app/WebLogin.h"

#include "DevToolsAutomation.h"
#include "PageKeys.h"
#include "database/PwdWebItem.h"
#include "iesupport/IeSupport.h"
#include "iesupport/WebFillOptions.h"

namespace qk::app {

IWebLogin::Plan CWebLogin::FillPlan(const CPwdWebItem& entry, uint32_t requestFlags) {
    const ie::WebFillPlan plan = ie::IeWebFillPlan(entry.WebMode(), entry.Flags(), entry.Page(), requestFlags);
    return Plan{plan.options, plan.openNewWindow, plan.clearTargetWindow};
}

std::optional<std::string> CWebLogin::PageAddress(WindowHandle browser) {
    CIePageInfo page;
    if (!IEGetPageInfo(m_browser, browser, &page, true)) return std::nullopt;
    return page.Address();
}

WindowHandle CWebLogin::OpenBrowser(const std::string& address, uint32_t attempts) {
    return IEOpenExplorer(m_browser, address, 0, static_cast<int>(attempts));
}

bool CWebLogin::SetPageContent(WindowHandle browser, CPwdWebItem& entry, uint32_t& options, std::string& address) {
    CIePageInfo* page = entry.Page();
    // An entry without a page returns false before the browser is touched, leaving options and
    // address as they were.
    return page && IeSetPageContent(m_browser, browser, *page, options, &address);
}

bool CWebLogin::PressSubmitKeys(WindowHandle browser) {
    // Tab comes first so that Enter goes to whatever element the focus has moved to.
    return ie::PressPageKeys(m_browser, browser, {ie::PageKey::kTab, ie::PageKey::kEnter});
}

}  // namespace qk::app
