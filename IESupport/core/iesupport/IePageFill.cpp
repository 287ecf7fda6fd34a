
#include "iesupport/ElPosInfo.h"
#include "iesupport/IeFillFlags.h"
#include "iesupport/IeSite.h"
#include "iesupport/IeSupport.h"
#include "iesupport/IeTraceCatch.h"
#include "common/text_compare.h"

namespace qk {

using namespace ie;

namespace {

bool IsButtonType(int type) { return type == kElButton || type == kElSubmit || type == kElReset || type == kElImage; }

// Positional mode: the first stored element of the type after `last`.
CIeElementDesc* NextOfType(CIePageInfo& page, int type, int& last) {
    for (int k = last + 1; k < page.ElementCount(); ++k) {
        CIeElementDesc* e = page.GetElement(k);
        if (e->Type() == type) {
            last = k;
            return e;
        }
    }
    return nullptr;
}

// The completeness and order checks over the stored list.
bool StoredChecksPass(const CIePageInfo& page, uint32_t options) {
    int n = 0;
    for (const auto& e : page.Elements()) {
        if ((options & kFillCheckComplete) && (e->MatchCount() == 0 || (e->MatchCount() > 1 && e->Type() != kElRadio)))
            return false;
        if ((options & kFillCheckOrder) && e->MatchPos() != -1 && e->Type() != kElRadio && e->MatchPos() != ++n)
            return false;
    }
    return true;
}

}  // namespace

bool IeSetElMatch(const CIeElementDesc& stored, const CIeElementDesc& live) {
    IE_TRACE("::IeSetElMatch");
    return stored.Type() == live.Type() && stored.Id() == live.Id();
}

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
            if (live->Type() == kElText) stored = NextOfType(page, kElText, ctx.lastTextIndex);
            // A password found by position alone stays out of another site's frame.
            else if (live->Type() == kElPassword && IeSameSite(ctx.topAddress, ctx.liveAddress))
                stored = NextOfType(page, kElPassword, ctx.lastPasswordIndex);
        } else {
            for (const auto& e : page.Elements())
                if (IeSetElMatch(*e, *live)) {
                    stored = e.get();
                    break;
                }
        }
        if (!stored) return false;
        matched = true;
        ++ctx.matchedCount;
        stored->SetMatchCount(stored->MatchCount() + 1);
        stored->SetMatchPos(stored->Type() == kElRadio ? -1 : ++ctx.orderCounter);
        if (ctx.options & kFillMatchOnly) return true;
        const bool password = stored->Type() == kElPassword;
        if ((password && (ctx.options & kFillAllButPassword)) || (!password && (ctx.options & kFillPasswordOnly)))
            return true;
        switch (stored->Type()) {
        case kElText:
        case kElPassword:
            IE_TRACE("::IeSetElementValue - IeElText disp.: %08x", IeObjId(ctx.live));
            ctx.live->SetValue(stored->Text().c_str(), stored->Text().size());
            ctx.valueWritten = 1;
            break;
        case kElCheckBox:
            IE_TRACE("::IeSetElementValue - IeElOptBut disp.: %08x", IeObjId(ctx.live));
            ctx.live->SetChecked(stored->Checked() != 0);
            ctx.valueWritten = 1;
            break;
        case kElRadio: {
            const CIeElemRadioDesc* radio = stored->Radio();
            if (!radio) break;
            const auto& values = radio->GroupValues();
            const int sel = radio->SelIndex();
            if (!radio->IsGroup() || sel < 0 || sel >= static_cast<int>(values.size())) break;
            IE_TRACE("::IeSetElementValue - IeElOptBut disp.: %08x", IeObjId(ctx.live));
            if (ctx.live->Value() == values[static_cast<size_t>(sel)]) {
                ctx.live->SetChecked(true);
                ctx.valueWritten = 1;
            }
            break;
        }
        case kElSelect: {
            const CIeElemSelDesc* sel = stored->Sel();
            if (!sel) break;
            IE_TRACE("::IeSetElementValue - IeElSel disp.: %08x", IeObjId(ctx.live));
            if (sel->SelIndex() < ctx.live->Length()) {
                ctx.live->SetSelectedIndex(sel->SelIndex());
                ctx.valueWritten = 1;
            }
            break;
        }
        default:
            break;
        }
    } catch (...) {
        IE_TRACE_FAILURE("::IeSetElementValue", " - COleException: %08x", " - COleDispatchException: %08x, %s",
                         " - Other Exception");
    }
    IE_TRACE("::IeSetElementValue - Return %d", matched ? 1 : 0);
    return matched;
}

bool IeSetPageContent(WndHandle window, CIePageInfo& page, uint32_t& options, std::string* address) {
    IE_TRACE("::IeSetPageContent - Entry");
    options &= ~static_cast<uint32_t>(kFillOutSimulateEnter);
    IBrowserAutomation* automation = IeAutomation();
    if (!automation) return false;
    bool ok = false;
    std::unique_ptr<IWebBrowser> browser;
    try {
        IWindowOps& ops = automation->WindowOps();
        if (!ops.IsWindow(window)) return false;
        browser = IEConnectBrowser(ops.TopLevelWindow(window));
        IE_TRACE("::IeSetPageContent - Browser disp: %08x", IeObjId(browser.get()));
        if (!browser) return false;
        auto doc = browser->Document();
        IE_TRACE("::IeSetPageContent - IeDoc disp: %08x", IeObjId(doc.get()));
        if (!doc) throw IeAutomationError(kIeStatusNoObject, "no document");
        const std::string title = doc->Title();
        const std::string url = doc->Url();
        IE_TRACE("::IeSetPageContent - IeDoc URL: %s", IeLogAddress(url).c_str());
        if (address) *address = url;
        const bool pageOk = (!(options & kFillCheckTitle) || qk::EqualsNoCase(title, page.Title())) &&
                            (!(options & kFillCheckAddress) || qk::EqualsNoCase(url, page.Address()));
        if (pageOk) {
            for (const auto& e : page.Elements()) {
                e->SetMatchCount(0);
                e->SetMatchPos(-1);
            }
            CElPosInfo walker;
            walker.Init(*doc);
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
            doc->Commit();
            if (StoredChecksPass(page, options)) {
                const bool submit = !(ctx.options & kFillMatchOnly) && !page.Submit().empty() &&
                                    !(options & (kFillPasswordOnly | kFillAllButPassword));
                if (submit) {
                    walker.ResetPos();
                    if (page.Submit() == kSubmitEnter) {
                        if (ctx.lastFilledPos >= 0) {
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
