/*
 * Turns an entry's web mode and flags, its stored page and the login request into fill options and
 * a decision about a new window.
 */
#include "iesupport/WebFillOptions.h"

#include "iesupport/IeFillFlags.h"
#include "pagedesc/IePageInfo.h"

namespace qk::ie {

WebFillPlan IeWebFillPlan(int webMode, uint32_t entryFlags, const CIePageInfo* page, uint32_t requestFlags) {
    WebFillPlan plan;
    if (!page) {
        plan.options = kNoFillOptions;
        return plan;
    }
    uint32_t o;
    switch (webMode) {
    case kWebModeNoOrder:
        o = kFillCheckTitle | kFillCheckAddress | kFillCheckComplete;
        break;
    case kWebModePageOnly:
        o = kFillCheckTitle | kFillCheckAddress;
        break;
    case kWebModePositional:
        o = kFillPositional;
        break;
    default:
        o = kFillCheckTitle | kFillCheckAddress | kFillCheckComplete | kFillCheckOrder;
        break;
    }
    // This bit works inverted: pass-through is on when it is clear.
    if (!(entryFlags & kEntryFlag0002)) o |= kFillPassThrough;
    if (requestFlags & kReqPassThrough) o |= kFillPassThrough;
    if (requestFlags & kReqNoPageChecks) o &= ~(kFillCheckTitle | kFillCheckAddress);
    if (requestFlags & kReqPasswordOnly) o |= kFillPasswordOnly;
    if (requestFlags & kReqAllButPassword) o |= kFillAllButPassword;
    // An empty stored text leaves nothing to compare. This must precede the new-window decision,
    // which reads the address bit.
    if (page->Address().empty()) o &= ~kFillCheckAddress;
    if (page->Title().empty()) o &= ~kFillCheckTitle;
    plan.options = o;

    plan.openNewWindow = (entryFlags & kEntryOpenNewWindow) && (o & kFillCheckAddress);
    // The request overrides the entry's choice. Without a stored address there is nothing to open,
    // so the target window is dropped instead.
    if (requestFlags & kReqOpenNewWindow) {
        plan.openNewWindow = !page->Address().empty();
        plan.clearTargetWindow = page->Address().empty();
    }
    // Comes last and therefore wins over both rules above, but leaves clearTargetWindow as it is.
    if (requestFlags & kReqNoNewWindow) plan.openNewWindow = false;
    return plan;
}

}  // namespace qk::ie
