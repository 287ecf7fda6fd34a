
/*
 * Fills a web page from its stored description. IeSetPageContent connects to the browser window
 * and lets the page fill itself when it can; otherwise WalkAndFill goes through the live elements
 * and calls IeSetElementValue on each. Both ways share the rules here: PlanWrite decides what an
 * element gets, NoteMatch records matches, StoredChecksPass judges them afterwards and FillSubmits
 * decides about submitting. Match counts and positions are kept in the page description itself, so
 * they are reset before matching starts.
 */
#include "iesupport/ElPosInfo.h"
#include "iesupport/IeFillFlags.h"
#include "iesupport/IePageFillRules.h"
#include "iesupport/IeSite.h"
#include "iesupport/IeSupport.h"
#include "iesupport/IeTraceCatch.h"
#include "common/text_compare.h"

namespace qk {

using namespace ie;

namespace {

// Positional mode: the first stored element of the type after `last`.
CIeElementDesc* NextOfType(CIePageInfo& page, int type, int& last) {
    // The cursor moves only on a hit, and the caller keeps one per type. From -1, with stored
    // text, password, text, two live text fields get elements 0 and 2, and a third gets none.
    for (int k = last + 1; k < page.ElementCount(); ++k) {
        CIeElementDesc* e = page.GetElement(k);
        if (e->Type() == type) {
            last = k;
            return e;
        }
    }
    return nullptr;
}

}  // namespace

namespace ie {

bool IsButtonType(int type) { return type == kElButton || type == kElSubmit || type == kElReset || type == kElImage; }

bool StoredChecksPass(const CIePageInfo& page, uint32_t options) {
    int n = 0;
    for (const auto& e : page.Elements()) {
        // Each stored element must have matched exactly once. Radio buttons may match more often,
        // since one stored group stands for several live buttons.
        if ((options & kFillCheckComplete) && (e->MatchCount() == 0 || (e->MatchCount() > 1 && e->Type() != kElRadio)))
            return false;
        // n advances only for matched elements other than radio buttons, so a missing element
        // leaves no gap. A stored user name and password found on the page in reverse have
        // positions 2 and 1; the first comparison is 2 against 1 and fails.
        if ((options & kFillCheckOrder) && e->MatchPos() != -1 && e->Type() != kElRadio && e->MatchPos() != ++n)
            return false;
    }
    return true;
}

// A match-only or partial fill does not submit, whatever submit identifier is stored.
bool FillSubmits(const CIePageInfo& page, uint32_t options) {
    return !(options & kFillMatchOnly) && !page.Submit().empty() &&
           !(options & (kFillPasswordOnly | kFillAllButPassword));
}

// The position is the rank among the matches so far, so unmatched live elements take no number. A
// second match overwrites the position with a later one.
void NoteMatch(IeFillContext& ctx, CIeElementDesc& stored) {
    ++ctx.matchedCount;
    stored.SetMatchCount(stored.MatchCount() + 1);
    stored.SetMatchPos(stored.Type() == kElRadio ? -1 : ++ctx.orderCounter);
}

// Both ways of filling take their decision from here. An item left at kNone still takes part in
// matching. Its views point into the stored element, which has to outlive it.
InPageFillItem PlanWrite(const CIeElementDesc& stored, uint32_t options) {
    InPageFillItem w;
    w.type = stored.Type();
    w.id = stored.Id();
    if (options & kFillMatchOnly) return w;
    const bool password = stored.Type() == kElPassword;
    // With both options set nothing is written: the first test stops passwords, the second all
    // other types.
    if ((password && (options & kFillAllButPassword)) || (!password && (options & kFillPasswordOnly))) return w;
    switch (stored.Type()) {
    case kElText:
    case kElPassword:
        w.write = InPageFillItem::kText;
        w.text = stored.Text().view();
        break;
    case kElCheckBox:
        w.write = InPageFillItem::kChecked;
        w.number = stored.Checked() != 0 ? 1 : 0;
        break;
    case kElRadio: {
        const CIeElemRadioDesc* radio = stored.Radio();
        if (!radio) break;
        const auto& values = radio->GroupValues();
        const int sel = radio->SelIndex();
        if (!radio->IsGroup() || sel < 0 || sel >= static_cast<int>(values.size())) break;
        w.write = InPageFillItem::kRadio;
        w.text = values[static_cast<size_t>(sel)];
        break;
    }
    case kElSelect:
        if (!stored.Sel()) break;
        w.write = InPageFillItem::kSelected;
        w.number = stored.Sel()->SelIndex();
        break;
    default:
        break;
    }
    return w;
}

}  // namespace ie

bool IeSetElMatch(const CIeElementDesc& stored, const CIeElementDesc& live) {
    IE_TRACE("::IeSetElMatch");
    return stored.Type() == live.Type() && stored.Id() == live.Id();
}

// The result tells whether a stored element matched; whether a value was written is in
// ctx.valueWritten. Exceptions end here, so one failing element does not stop the walk, and a
// match noted before the failure still counts.
bool IeSetElementValue(IeFillContext& ctx) {
    IE_TRACE("::IeSetElementValue");
    ctx.valueWritten = 0;
    bool matched = false;
    try {
        auto live = IEGetElementInfo(*ctx.live);
        if (!live) return false;
        CIePageInfo& page = *ctx.page;
        CIeElementDesc* stored = nullptr;
        if (ctx.options & kFillPositional) {
            // Only text and password fields are filled by position. A password field on another
            // site takes no stored element and leaves the cursor where it is, so the stored
            // password remains available for a later field.
            if (live->Type() == kElText) stored = NextOfType(page, kElText, ctx.lastTextIndex);
            // A password found by position alone stays out of another site's frame.
            else if (live->Type() == kElPassword && IeSameSite(ctx.topAddress, ctx.liveAddress))
                stored = NextOfType(page, kElPassword, ctx.lastPasswordIndex);
        } else {
            // The first stored element wins. Of two with the same type and identifier the second
            // gets no match, which makes kFillCheckComplete fail.
            for (const auto& e : page.Elements())
                if (IeSetElMatch(*e, *live)) {
                    stored = e.get();
                    break;
                }
        }
        if (!stored) return false;
        matched = true;
        NoteMatch(ctx, *stored);
        const InPageFillItem w = PlanWrite(*stored, ctx.options);
        switch (w.write) {
        case InPageFillItem::kText:
            IE_TRACE("::IeSetElementValue - IeElText disp.: %08x", IeObjId(ctx.live));
            ctx.live->SetValue(w.text.data(), w.text.size());
            ctx.valueWritten = 1;
            break;
        case InPageFillItem::kChecked:
            IE_TRACE("::IeSetElementValue - IeElOptBut disp.: %08x", IeObjId(ctx.live));
            ctx.live->SetChecked(w.number != 0);
            ctx.valueWritten = 1;
            break;
        case InPageFillItem::kRadio:
            IE_TRACE("::IeSetElementValue - IeElOptBut disp.: %08x", IeObjId(ctx.live));
            if (ctx.live->Value() == w.text) {
                ctx.live->SetChecked(true);
                ctx.valueWritten = 1;
            }
            break;
        case InPageFillItem::kSelected:
            IE_TRACE("::IeSetElementValue - IeElSel disp.: %08x", IeObjId(ctx.live));
            if (w.number < ctx.live->Length()) {
                ctx.live->SetSelectedIndex(w.number);
                ctx.valueWritten = 1;
            }
            break;
        case InPageFillItem::kNone:
            break;
        }
    } catch (...) {
        IE_TRACE_FAILURE("::IeSetElementValue", " - COleException: %08x", " - COleDispatchException: %08x, %s",
                         " - Other Exception");
    }
    IE_TRACE("::IeSetElementValue - Return %d", matched ? 1 : 0);
    return matched;
}

namespace {

// The fill by walking the live elements: every document is read, matched here,
// and the values are written back.
bool WalkAndFill(IHtmlDocument& doc, CIePageInfo& page, uint32_t& options, std::string* address) {
    bool ok = false;
    const std::string title = doc.Title();
    const std::string url = doc.Url();
    IE_TRACE("::IeSetPageContent - IeDoc URL: %s", IeLogAddress(url).c_str());
    if (address) *address = url;
    // These checks run before any write, unlike StoredChecksPass, so a page that fails them stays
    // untouched.
    const bool pageOk = (!(options & kFillCheckTitle) || qk::EqualsNoCase(title, page.Title())) &&
                        (!(options & kFillCheckAddress) || qk::EqualsNoCase(url, page.Address()));
    if (pageOk) {
        for (const auto& e : page.Elements()) {
            e->SetMatchCount(0);
            e->SetMatchPos(-1);
        }
        CElPosInfo walker;
        walker.Init(doc);
        IeFillContext ctx;
        ctx.page = &page;
        ctx.options = options;
        ctx.topAddress = url;
        while (auto element = walker.GetNext()) {
            ctx.live = element.get();
            if (options & kFillPositional) ctx.liveAddress = walker.DocumentUrl();
            IeSetElementValue(ctx);
            ctx.live = nullptr;
            if (ctx.valueWritten) ctx.lastFilledPos = walker.WalkPos();
        }
        // The values reach the page here, one round trip per frame.
        doc.Commit();
        // Submitting has to come after Commit, because values may be queued until then and a click
        // could send the form without them. When the checks fail, the written values stay and only
        // submitting is held back.
        if (StoredChecksPass(page, options)) {
            if (FillSubmits(page, options)) {
                walker.ResetPos();
                if (page.Submit() == kSubmitEnter) {
                    if (ctx.lastFilledPos >= 0) {
                        // Walks again to the last filled element: with lastFilledPos 3, three
                        // GetNext calls leave the third element here. If the walk now ends
                        // earlier, it is null and Enter is not requested.
                        std::unique_ptr<IHtmlElement> element;
                        while (walker.WalkPos() < ctx.lastFilledPos) element = walker.GetNext();
                        IE_TRACE("::IeSetPageContent - Simul Enter E2 disp: %08x", IeObjId(element.get()));
                        if (element) {
                            element->Focus();
                            options |= kFillOutSimulateEnter;
                        }
                    }
                } else {
                    while (auto element = walker.GetNext()) {
                        auto desc = IEGetElementInfo(*element);
                        if (desc && IsButtonType(desc->Type()) && desc->Id() == page.Submit()) {
                            element->Click();
                            break;
                        }
                    }
                }
            }
            ok = true;
        }
        walker.DestroyData(false);
    }
    return ok;
}

}  // namespace

bool IeSetPageContent(IBrowserAutomation& automation, WndHandle window, CIePageInfo& page, uint32_t& options,
                      std::string* address) {
    IE_TRACE("::IeSetPageContent - Entry");
    // This bit is output only; clearing it keeps one left from an earlier call from being taken
    // for this call's answer.
    options &= ~static_cast<uint32_t>(kFillOutSimulateEnter);
    bool ok = false;
    // Declared outside the try block so that the document inside it is gone before the browser is
    // released.
    std::unique_ptr<IWebBrowser> browser;
    try {
        // IEConnectBrowser answers none for a window that is gone.
        browser = IEConnectBrowser(automation, automation.WindowOps().TopLevelWindow(window));
        IE_TRACE("::IeSetPageContent - Browser disp: %08x", IeObjId(browser.get()));
        if (!browser) return false;
        auto doc = browser->Document();
        IE_TRACE("::IeSetPageContent - IeDoc disp: %08x", IeObjId(doc.get()));
        if (!doc) throw IeAutomationError(kIeStatusNoObject, "no document");
        if (!IeFillInPage(*doc, page, options, address, ok)) ok = WalkAndFill(*doc, page, options, address);
    } catch (...) {
        IE_TRACE_FAILURE("::IeSetPageContent", " - COleException: %08x", " - COleDispatchException: %08x, %s",
                         " -  Other Exception");
        ok = false;
    }
    IEReleaseBrowser(browser);
    IE_TRACE("::IeSetPageContent - Return %d", ok ? 1 : 0);
    return ok;
}

}  // namespace qk
