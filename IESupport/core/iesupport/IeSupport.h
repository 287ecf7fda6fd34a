#pragma once
// The web module's browser functions: connecting to a browser window, opening
// a page, reading what a window shows, and filling a page. They never let a
// failure escape: it goes to the support log and the answer is none, 0 or false.

#include <cstdint>
#include <memory>
#include <string>

#include "automation/IeAutomation.h"
#include "pagedesc/IePageInfo.h"

namespace qk {

// What lies under a screen point or in a window (filled by IEGetWndInfo and IEGetPointInfo).
struct IePointInfo {
    ie::WndHandle topWindow = 0;
    ie::WndHandle frameWindow = 0;
    ie::WndHandle viewWindow = 0;
    std::string address;
    std::string title;
    std::string windowTitle;
    std::unique_ptr<CIeElementDesc> element;
};

// The browser object of a top-level browser window, or nullptr.
std::unique_ptr<ie::IWebBrowser> IEConnectBrowser(ie::IBrowserAutomation& automation, ie::WndHandle window);
void IEReleaseBrowser(std::unique_ptr<ie::IWebBrowser>& browser);
// Opens the address (empty = the home page) in a new browser window and waits
// up to `attempts` seconds for it; the window, or 0. The second argument is unused.
ie::WndHandle IEOpenExplorer(ie::IBrowserAutomation& automation, const std::string& address, int unused, int attempts);

bool IEGetWndInfo(ie::IBrowserAutomation& automation, ie::WndHandle window, IePointInfo& info);
bool IEGetPointInfo(ie::IBrowserAutomation& automation, int x, int y, IePointInfo& info);
// Reads address and title (simplex) or also all elements of the page. The
// description is cut to what a stored page can keep (pagedesc/PageLimits.h);
// *leftOut tells whether something was left out.
bool IEGetPageInfo(ie::IBrowserAutomation& automation, ie::WndHandle window, CIePageInfo* page, bool simplex,
                   bool* leftOut = nullptr);
// The description of a live element, or nullptr when it is not fillable;
// texts cut as a stored page keeps them, and *leftOut set when one was.
std::unique_ptr<CIeElementDesc> IEGetElementInfo(ie::IHtmlElement& element, bool* leftOut = nullptr);
// Merges the radio buttons of one name into a group of values (as many as a
// group can keep; *leftOut set when more were left out).
void IEPackRadioButtonItems(CIePageInfo& page, bool* leftOut = nullptr);
// The name of an image button: "<sourceIndex>:<short source name>".
std::string IeImageButtonName(const std::string& src, int sourceIndex);

// The state of one fill, handed to IeSetElementValue for each live element.
struct IeFillContext {
    CIePageInfo* page = nullptr;
    ie::IHtmlElement* live = nullptr;
    uint32_t options = 0;
    int lastTextIndex = -1;
    int lastPasswordIndex = -1;
    int matchedCount = 0;
    int orderCounter = 0;
    int lastFilledPos = -1;
    int valueWritten = 0;
    // Positional fills: the top page's address and that of the live element's document.
    std::string topAddress;
    std::string liveAddress;
};

// Fills (or with kFillMatchOnly only matches) the page of a browser window;
// true when everything asked for passed. `address` receives the live address.
bool IeSetPageContent(ie::IBrowserAutomation& automation, ie::WndHandle window, CIePageInfo& page, uint32_t& options,
                      std::string* address);
bool IeSetElementValue(IeFillContext& context);
bool IeSetElMatch(const CIeElementDesc& stored, const CIeElementDesc& live);

}  // namespace qk
