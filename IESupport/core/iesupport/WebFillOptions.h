#pragma once
// The fill options of a web entry and the new-window answer, computed before
// every fill from the entry, its page description and the login request.

#include <cstdint>

namespace qk {

class CIePageInfo;

namespace ie {

struct WebFillPlan {
    uint32_t options = 0;            // kNoFillOptions: do not fill
    bool openNewWindow = false;      // open a browser window on the stored address first
    bool clearTargetWindow = false;  // the request's target window is to be dropped
};

WebFillPlan IeWebFillPlan(int webMode, uint32_t entryFlags, const CIePageInfo* page, uint32_t requestFlags);

}  // namespace ie

}  // namespace qk
