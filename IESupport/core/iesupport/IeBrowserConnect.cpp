/*
 * Finds or opens browser windows through the automation objects. IEOpenExplorer starts a window,
 * waits for its page and returns just the window handle, letting go of its browser object;
 * IEConnectBrowser turns such a handle back into a browser object by searching the open windows.
 * Automation failures are logged and come back as 0 or nullptr instead of an exception.
 */
#include <strings.h>

#include "iesupport/IeSupport.h"
#include "iesupport/IeTraceCatch.h"

namespace qk {

using namespace ie;

// The handle must be a top-level one, since it is compared with Hwnd. When several items of the
// list share a window, the first wins. An item that throws ends the search, as the exception
// leaves the loop.
std::unique_ptr<IWebBrowser> IEConnectBrowser(IBrowserAutomation& automation, WndHandle window) {
    IE_TRACE("::IEConnectBrowser - HWND: %04x", window);
    try {
        if (!automation.WindowOps().IsWindow(window)) return nullptr;
        auto windows = automation.CreateShellWindows();
        IE_TRACE("::IEConnectBrowser - IShellWindows_ instance created - disp %08x", IeObjId(windows.get()));
        if (!windows) throw IeAutomationError(kIeStatusNoObject, "no list of browser windows");
        const int count = windows->Count();
        for (int i = 0; i < count; ++i) {
            auto item = windows->Item(i);
            IE_TRACE("::IEConnectBrowser - Check Point 1, pd: %08x", IeObjId(item.get()));
            if (!item) continue;
            IE_TRACE("::IEConnectBrowser - Check Point 2, pWeb disp.: %08x", IeObjId(item.get()));
            if (item->Hwnd() == window) {
                IE_TRACE("::IEConnectBrowser - Return %08x", IeObjId(item.get()));
                return item;
            }
        }
        IE_TRACE("::IEConnectBrowser - Check Point 4");
    } catch (...) {
        IE_TRACE_FAILURE("::IEConnectBrowser", " - COleException %08x", " - COleException %08x (%s)",
                         " - COtherException");
    }
    IE_TRACE("::IEConnectBrowser - Return %08x", 0u);
    return nullptr;
}

void IEReleaseBrowser(std::unique_ptr<IWebBrowser>& browser) {
    if (!browser) return;
    IE_TRACE("::IEReleaseBrowser <%08x>", IeObjId(browser.get()));
    browser.reset();
}

// Each pass of the loop that does not return uses up one attempt. When they run out, or after a
// failure other than a replaced document, the answer is 0.
WndHandle IEOpenExplorer(IBrowserAutomation& automation, const std::string& address, int, int attempts) {
    IE_TRACE("::IEOpenExplorer <%s>", IeLogAddress(address).c_str());
    std::unique_ptr<IWebBrowser> browser;
    try {
        browser = automation.CreateBrowser();
        IE_TRACE("::IEOpenExplorer - Dispatch = %08x", IeObjId(browser.get()));
        if (!browser) {
            IE_TRACE("::IEOpenExplorer - CUserException");
            return 0;
        }
        IWindowOps& ops = automation.WindowOps();
        browser->SetVisible(true);
        if (address.empty())
            browser->GoHome();
        else
            browser->Navigate(address);
        int mismatches = 0;
        // Readings in a row of a parsed document whose resources still load: a
        // picture or tracker that never answers keeps a page from completing,
        // while its forms are all there. Such a page is taken after a few.
        constexpr int kInteractiveReadings = 5;
        int interactive = 0;
        while (attempts > 0) {
            bool complete = false;
            std::unique_ptr<IHtmlDocument> doc;
            std::string url;
            try {
                const int state = browser->ReadyState();
                // Only consecutive readings count; another state starts over. With a second's
                // sleep between them, the fifth reading comes about four seconds after the first.
                interactive = state == kReadyStateInteractive ? interactive + 1 : 0;
                complete = state == kReadyStateComplete || interactive >= kInteractiveReadings;
                if (complete) {
                    doc = browser->Document();
                    IE_TRACE("::IEOpenExplorer - GetDocument disp.: %08x", IeObjId(doc.get()));
                    if (doc) url = doc->Url();
                }
            } catch (const IeAutomationError& e) {
                // The document was replaced while we looked: still loading.
                if (e.Code() != kIeStatusPageChanged) throw;
                // Document or Url may have thrown after complete was set, so it is taken back and
                // the page is polled again.
                complete = false;
                interactive = 0;
            }
            if (!complete) {
                mismatches = 0;
                ops.Sleep(1000);
                --attempts;
                continue;
            }
            if (!doc) {
                --attempts;
                continue;
            }
            IE_TRACE("::IEOpenExplorer - Current URL: %s, nFails: %d", IeLogAddress(url).c_str(), mismatches);
            // A page at another address, such as a redirect target, is read again up to ten times,
            // 1.2 seconds apart, and accepted at the eleventh mismatch. That needs at least 11
            // attempts; with 10 the loop runs out first. A reading that finds the page still
            // loading sets the count back to 0.
            if (strcasecmp(url.c_str(), address.c_str()) != 0 && ++mismatches < 11) {
                ops.Sleep(200);
                ops.Sleep(1000);
                --attempts;
                continue;
            }
            IE_TRACE("::IEOpenExplorer - Navigate completted");
            WndHandle window = browser->Hwnd();
            IE_TRACE("::IEOpenExplorer - Return HWND: %04x", window);
            return window;
        }
        IE_TRACE("::IEOpenExplorer - Navigate failed/timeout");
    } catch (...) {
        IE_TRACE_FAILURE("::IEOpenExplorer", " - COleException: %08x", " - COleException: %08x (%s)",
                         " - COtherException");
    }
    return 0;
}

}  // namespace qk
