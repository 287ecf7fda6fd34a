// The fill done by the page itself: the stored description goes to each
// document with what to write for each element, and the answer (which stored
// element each walked element matched, and whether it was written) is counted
// here exactly as the walk counts it.

#include <optional>

#include "iesupport/IeFillFlags.h"
#include "iesupport/IePageFillRules.h"
#include "iesupport/IeTraceCatch.h"

namespace qk::ie {

namespace {

// Lists every stored element in page order, also those with nothing to write, because the answer
// refers to them by index and their matches are counted. The strings are views into the page
// description, which must stay unchanged until FillInPage returns.
InPageFillRequest MakeRequest(const CIePageInfo& page, uint32_t options) {
    InPageFillRequest request;
    request.items.reserve(static_cast<size_t>(page.ElementCount()));
    for (const auto& e : page.Elements()) request.items.push_back(PlanWrite(*e, options));
    for (int type = 0; type <= kElImage; ++type) request.typeTags.emplace_back(ElemTypeTag(type));
    request.checkTitle = options & kFillCheckTitle;
    request.checkAddress = options & kFillCheckAddress;
    request.title = page.Title();
    request.address = page.Address();
    if (FillSubmits(page, options) && page.Submit() != kSubmitEnter) request.submitId = page.Submit();
    return request;
}

}  // namespace

// Returns whether the page handled the fill, not whether it went well: false sends the caller to
// its own walk, true makes ok the final result.
bool IeFillInPage(IHtmlDocument& doc, CIePageInfo& page, uint32_t& options, std::string* address, bool& ok) {
    ok = false;
    // The request matches by type and identifier and cannot express the next field of a type, so
    // positional fills are left to the walk.
    if (options & kFillPositional) return false;
    const InPageFillRequest request = MakeRequest(page, options);
    InPageFillAnswer answer;
    if (!doc.FillInPage(request, answer)) return false;
    IE_TRACE("::IeFillInPage - URL: %s, page checks %d, %d elements walked", IeLogAddress(answer.url).c_str(),
             answer.pageOk ? 1 : 0, static_cast<int>(answer.walk.size()));
    if (address) *address = answer.url;
    if (!answer.pageOk) return true;
    for (const auto& e : page.Elements()) {
        e->SetMatchCount(0);
        e->SetMatchPos(-1);
    }
    IeFillContext ctx;
    ctx.page = &page;
    ctx.options = options;
    std::optional<size_t> lastWritten, firstSubmit;
    for (size_t k = 0; k < answer.walk.size(); ++k) {
        const InPageFillAnswer::Walked& w = answer.walk[k];
        // The index comes from the answer, so one outside the stored elements is ignored.
        if (w.stored >= 0 && w.stored < page.ElementCount()) NoteMatch(ctx, *page.GetElement(w.stored));
        if (w.written) lastWritten = k;
        if (w.submit && !firstSubmit) firstSubmit = k;
    }
    // The page has already written its values at this point; failing checks leave ok false and
    // hold back only the focus or click.
    if (!StoredChecksPass(page, options)) return true;
    if (FillSubmits(page, options)) {
        if (page.Submit() == kSubmitEnter) {
            if (lastWritten) {
                IE_TRACE("::IeFillInPage - focus for Enter: %d", static_cast<int>(*lastWritten));
                doc.ActOnWalked(*lastWritten, false);
                options |= kFillOutSimulateEnter;
            }
        } else if (firstSubmit) {
            IE_TRACE("::IeFillInPage - click: %d", static_cast<int>(*firstSubmit));
            doc.ActOnWalked(*firstSubmit, true);
        }
    }
    ok = true;
    return true;
}

}  // namespace qk::ie
