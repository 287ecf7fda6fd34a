/*
 * Finds out what a window or a screen point belongs to. IEGetPointInfo takes the window under the
 * point, lets IEGetWndInfo check it and fill in the handles, then connects to the browser and
 * describes the element at that place.
 */
#include "iesupport/IeSupport.h"
#include "iesupport/IeTraceCatch.h"

namespace qk {

using namespace ie;

bool IEGetWndInfo(IBrowserAutomation& automation, WndHandle window, IePointInfo& info) {
    IE_TRACE("::IEGetWndInfo <Hwnd: %04x>", window);
    try {
        IWindowOps& ops = automation.WindowOps();
        if (!ops.IsWindow(window)) return false;
        const WndHandle top = ops.TopLevelWindow(window);
        if (!top) return false;
        // Written before the view check, so a false answer can still leave a new window title in
        // info.
        info.windowTitle = ops.WindowText(top);
        // A Chromium window is one X window: the page view is the window itself.
        if (!ops.IsBrowserView(top)) return false;
        info.topWindow = info.frameWindow = info.viewWindow = top;
        return true;
    } catch (...) {
        IE_TRACE_FAILURE("::IEGetWndInfo", " - COleException: %08x", " - COleException: %08x (%s)",
                         " - Other Exception");
    }
    return false;
}

bool IEGetPointInfo(IBrowserAutomation& automation, int x, int y, IePointInfo& info) {
    IE_TRACE("::IEGetPointInfo");
    info = IePointInfo{};
    bool ok = false;
    // Declared outside the try block so that the release at the end also sees it after an
    // exception.
    std::unique_ptr<IWebBrowser> browser;
    try {
        IWindowOps& ops = automation.WindowOps();
        const WndHandle under = ops.WindowFromPoint(IePoint{x, y});
        if (!under || !IEGetWndInfo(automation, under, info)) return false;
        browser = IEConnectBrowser(automation, info.topWindow);
        IE_TRACE("::IEGetPointInfo - connect browser disp: %08x", IeObjId(browser.get()));
        if (!browser) return false;
        auto doc = browser->Document();
        IE_TRACE("::IEGetPointInfo - GetDoc disp.: %08x", IeObjId(doc.get()));
        if (!doc) throw IeAutomationError(kIeStatusNoObject, "no document");
        info.title = doc->Title();
        info.address = doc->Url();
        IE_TRACE("::IEGetPointInfo - URL: %s", IeLogAddress(info.address).c_str());
        auto body = doc->Body();
        IE_TRACE("::IEGetPointInfo - IeBody disp.: %08x", IeObjId(body.get()));
        if (body) IE_TRACE("::IEGetPointInfo - dsx = %d, dsy = %d", body->OffsetWidth(), body->OffsetHeight());
        IeRect client;
        IePoint point{x, y};
        // ElementFromPoint is given view coordinates, so the screen point is converted first: with
        // the view's corner at (100, 150), the point (500, 400) becomes (400, 250).
        if (!ops.ClientRect(info.viewWindow, client) || !ops.ScreenToClient(info.viewWindow, point))
            throw IeAutomationError(kIeStatusNoObject, "no page view");
        IE_TRACE("::IEGetPointInfo - rcx = %d, rcy = %d", client.right, client.bottom);
        // A point outside the client area answers false, although the handles, title and address
        // in info are already filled.
        if (client.Contains(point)) {
            auto element = doc->ElementFromPoint(point.x, point.y);
            IE_TRACE("::IEGetPointInfo - IePtElem disp.: %08x", IeObjId(element.get()));
            if (element) {
                // The answer is true even if this gives nullptr, so callers must check
                // info.element before using it.
                info.element = IEGetElementInfo(*element);
                ok = true;
            }
        }
    } catch (...) {
        IE_TRACE_FAILURE("::IEGetPointInfo", " - COleException.: %08x", " - COleDispatchException.: %08x, %s",
                         " - Other Exception");
    }
    IEReleaseBrowser(browser);
    IE_TRACE("::IEGetPointInfo - Return %d", ok ? 1 : 0);
    return ok;
}

}  // namespace qk
