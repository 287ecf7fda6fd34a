/*
 * Answers the automatic login's questions about a window through IEGetWndInfo and a simplex
 * IEGetPageInfo, which reads no elements.
 */
#include "iesupport/IeWebPageSource.h"

#include "iesupport/IeSupport.h"

namespace qk {

std::optional<qk::WindowHandle> CIeWebPageSource::BrowserWindowOf(qk::WindowHandle w) {
    IePointInfo info;
    if (!IEGetWndInfo(m_automation, w, info)) return std::nullopt;
    return info.topWindow;
}

std::optional<qk::WebPageState> CIeWebPageSource::CurrentPage(qk::WindowHandle browserWindow) {
    CIePageInfo page;
    // False alone does not tell a loading page from a window that cannot be reached; the second
    // connect below separates them.
    const bool read = IEGetPageInfo(m_automation, browserWindow, &page, true);
    if (read) return qk::WebPageState{page.Address(), page.Title(), true};
    // Connected, but the page has not finished loading: the caller retries.
    if (!page.PageComplete() && IEConnectBrowser(m_automation, browserWindow)) return qk::WebPageState{{}, {}, false};
    return std::nullopt;
}

}  // namespace qk
