#pragma once
// The rules of a fill that both ways of filling share: the walk over live
// elements (IePageFill.cpp) and the fill the page does itself (IeInPageFill.cpp).

#include <cstdint>

#include "automation/IeAutomation.h"
#include "iesupport/IeSupport.h"

namespace qk::ie {

// What a live element matched with `stored` gets written; kNone when the
// options leave the element out (match only, password only, all but password)
// or its stored value cannot be written (a radio button that is no group, a
// group whose selected index is outside its values, a list without options).
InPageFillItem PlanWrite(const CIeElementDesc& stored, uint32_t options);

// Counts a match of `stored`: the match count, and the order number (none for radio groups).
void NoteMatch(IeFillContext& ctx, CIeElementDesc& stored);

// The completeness and order checks over the stored list.
bool StoredChecksPass(const CIePageInfo& page, uint32_t options);

bool IsButtonType(int type);

// Whether a fill that passed its checks submits the page.
bool FillSubmits(const CIePageInfo& page, uint32_t options);

// The fill done by the page itself when the document can do it (not in
// positional mode, whose matches depend on the documents before). False when
// it cannot: the caller walks the elements instead. `ok` is the fill's answer.
bool IeFillInPage(IHtmlDocument& doc, CIePageInfo& page, uint32_t& options, std::string* address, bool& ok);

}  // namespace qk::ie
