
/*
 * Reads what a browser window shows into a page description that can be stored. IEGetPageInfo
 * connects to the window, notes whether the page has loaded, takes title and address, and on a
 * full read turns the live elements one after another into descriptions through IEGetElementInfo.
 * Only then are radio buttons of one name merged and the element count fitted to the limit, in
 * that order. Texts and items that had to be cut are gathered in one flag passed through these
 * steps. Exceptions during the read are logged and become nullptr or false.
 */
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "common/secure_buffer.h"
#include "iesupport/ElPosInfo.h"
#include "iesupport/IeSupport.h"
#include "iesupport/IeTraceCatch.h"
#include "pagedesc/PageLimits.h"
#include "common/text_compare.h"

namespace qk {

using namespace ie;
using qk::FitText;

namespace {

// INPUT types and the element type each becomes.
struct InputKind {
    const char* type;
    int elemType;
};
// Matched without case, so "Password" and "PASSWORD" give the same type. A TYPE found in no row
// leaves elemType at 0.
constexpr InputKind kInputKinds[] = {
    {"TEXT", kElText},     {"PASSWORD", kElPassword}, {"CHECKBOX", kElCheckBox}, {"RADIO", kElRadio},
    {"SUBMIT", kElSubmit}, {"RESET", kElReset},       {"BUTTON", kElButton},     {"IMAGE", kElImage},
};

}  // namespace

// A source of up to 10 characters is kept whole. A longer one is reduced to what follows its last
// separator if that is at least 5 characters, otherwise to its last 10 characters.
// "/img/login.gif" with index 7 gives "7:login.gif"; "/images/a.gi" has only 4 characters after
// the slash and gives "mages/a.gi" behind the number.
std::string IeImageButtonName(const std::string& src, int sourceIndex) {
    std::string shortName = src;
    if (src.size() > 10) {
        const size_t slash = src.rfind('/');
        const size_t back = src.rfind('\\');
        // The later separator counts. npos is the largest size_t value, so a missing separator
        // must be ruled out before the positions are compared.
        const bool useSlash = slash != std::string::npos && (back == std::string::npos || slash > back);
        const size_t p = useSlash ? slash : back;
        if (p != std::string::npos && p > 0 && src.size() - p > 5)
            shortName = src.substr(p + 1);
        else
            shortName = src.substr(src.size() - 10);
    }
    char number[16];
    std::snprintf(number, sizeof number, "%d:", sourceIndex);
    return number + shortName;
}

// nullptr stands both for an element that is not described and for a browser call that failed; the
// page read skips the element in either case. *leftOut is touched only when a description is
// returned.
std::unique_ptr<CIeElementDesc> IEGetElementInfo(IHtmlElement& element, bool* leftOut) {
    bool cut = false;
    try {
        const std::string tag = element.TagName();
        IE_TRACE("::IEGetElementInfo <%08x>, TagName = %s", IeObjId(&element), tag.c_str());
        const std::string type = element.GetAttribute("TYPE").value_or(std::string());
        IE_TRACE("::IEGetElementInfo - Element ID: %s", element.Id().c_str());
        std::unique_ptr<CIeElementDesc> desc;
        if (qk::EqualsNoCase(tag, "INPUT")) {
            int elemType = 0;
            for (const auto& k : kInputKinds)
                if (qk::EqualsNoCase(type, k.type)) elemType = k.elemType;
            switch (elemType) {
            case kElText:
            case kElPassword: {
                IE_TRACE("::IEGetElementInfo - IHTMLInputTextElement_ dispatch %08x", IeObjId(&element));
                desc = std::make_unique<CIeElementDesc>(elemType, FitText(element.Name(), cut));
                std::string value = element.Value();
                // The text is measured and handed on as a view, not through FitText, so no
                // shortened second string of a possible password is made here.
                const size_t keep = qk::FittingLength(value);
                cut |= keep < value.size();
                desc->SetText(std::string_view(value).substr(0, keep));
                // The buffer may hold a password and is overwritten before it is freed. This must
                // follow SetText, whose argument points into it.
                qk::SecureWipe(value.data(), value.size());
                break;
            }
            case kElCheckBox:
            case kElRadio: {
                IE_TRACE("::IEGetElementInfo - IHTMLOptionButtonElement_ dispatch %08x", IeObjId(&element));
                desc = std::make_unique<CIeElementDesc>(elemType, FitText(element.Name(), cut));
                if (elemType == kElCheckBox) {
                    desc->SetChecked(element.Checked() ? 1 : 0);
                } else {
                    // Value and checked state go into the radio part, from which
                    // IEPackRadioButtonItems later builds the group; the name on the description
                    // decides which buttons belong together.
                    auto radio = std::make_unique<CIeElemRadioDesc>();
                    radio->SetValue(FitText(element.Value(), cut));
                    radio->SetChecked(element.Checked() ? 1 : 0);
                    desc->SetRadio(std::move(radio));
                }
                break;
            }
            case kElSubmit:
            case kElReset:
            case kElButton: {
                IE_TRACE("::IEGetElementInfo - IHTMLInputButtonElement_ dispatch %08x", IeObjId(&element));
                // The caption serves as the name; only a button without one is described by its
                // name attribute.
                std::string caption = element.Value();
                desc = std::make_unique<CIeElementDesc>(elemType,
                                                        FitText(caption.empty() ? element.Name() : caption, cut));
                break;
            }
            case kElImage: {
                IE_TRACE("::IEGetElementInfo - IHTMLInputImage_ dispatch %08x", IeObjId(&element));
                const std::string name = IeImageButtonName(element.Src(), element.SourceIndex());
                IE_TRACE("%s", name.c_str());
                desc = std::make_unique<CIeElementDesc>(kElImage, FitText(name, cut));
                break;
            }
            default:
                return nullptr;
            }
        } else if (qk::EqualsNoCase(tag, "SELECT")) {
            IE_TRACE("::IEGetElementInfo - IHTMLSelectElement_ dispatch %08x", IeObjId(&element));
            desc = std::make_unique<CIeElementDesc>(kElSelect, FitText(element.Name(), cut));
            auto sel = std::make_unique<CIeElemSelDesc>();
            sel->SetSelIndex(element.SelectedIndex());
            const int length = element.Length();
            // Records the page's full option count, which is larger than the number of stored
            // items when the list is cut below.
            sel->SetPageOptCount(length);
            auto options = element.Options();
            IE_TRACE("::IEGetElementInfo - IHTMLElementCollection_ dispatch %08x", IeObjId(options.get()));
            if (!options) throw IeAutomationError(kIeStatusNoObject, "selection list without options");
            // Options past those a list can keep are not read.
            const int kept = std::min(length, int(qk::kMaxPageItems));
            cut |= kept < length;
            for (int i = 0; i < kept; ++i) {
                auto option = options->Item(i);
                IE_TRACE("::IEGetElementInfo - IHTMLOptionElement_ dispatch %08x", IeObjId(option.get()));
                // One missing option gives up the whole list: the handler below logs it and the
                // answer is nullptr, not a shorter list.
                if (!option) throw IeAutomationError(kIeStatusNoObject, "option missing");
                auto item = std::make_unique<CIeSelOptItem>();
                item->text = FitText(option->Text(), cut);
                item->value = FitText(option->Value(), cut);
                item->index = option->Index();
                sel->AddItem(std::move(item));
            }
            desc->SetSel(std::move(sel));
        } else {
            return nullptr;
        }
        desc->MakeElementId();
        IE_TRACE("::IEGetElementInfo - Return");
        // Or-ed in, so that one flag can collect over many elements; the caller has to initialise
        // it.
        if (leftOut) *leftOut |= cut;
        return desc;
    } catch (...) {
        IE_TRACE_FAILURE("::IEGetElementInfo", " - COleException %08x", " - COleException %08x (%s)",
                         " - OtherException");
    }
    return nullptr;
}

// The first button of a name becomes the group and collects the values in page order. Three
// buttons named "size" with values S, M and L, M being checked, end as one element with these
// three values and selected index 1.
void IEPackRadioButtonItems(CIePageInfo& page, bool* leftOut) {
    IE_TRACE("::IEPackRadioButtonItems - Entry");
    const int count = page.ElementCount();
    for (int i = 0; i < count; ++i) {
        CIeElementDesc* group = page.GetElement(i);
        if (group->Type() != kElRadio) continue;
        if (!group->Radio()) group->SetRadio(std::make_unique<CIeElemRadioDesc>());
        CIeElemRadioDesc& radio = *group->Radio();
        radio.NewGroup();
        // Starts at i itself, so the first button's own value gets index 0.
        for (int j = i; j < count; ++j) {
            CIeElementDesc* button = page.GetElement(j);
            if (button->Type() != kElRadio || button->Name() != group->Name()) continue;
            // The changed type keeps the outer loop from opening a second group for this name and
            // marks the button for removal. It is set before the limit check so that buttons past
            // the limit disappear too.
            if (j != i) button->SetType(kElRadioAbsorbed);
            // A group keeps as many values as the stream can count; the
            // buttons past them go with the others.
            if (radio.GroupValues().size() == qk::kMaxPageItems) {
                if (leftOut) *leftOut = true;
                continue;
            }
            const CIeElemRadioDesc* own = button->Radio();
            // A button without radio data still adds an empty value, so the indexes keep following
            // the order of the buttons.
            const int index = radio.AddGroupValue(own ? own->Value() : std::string());
            // If several buttons are checked, the last one wins; if none is, the index stays as it
            // was.
            if (own && own->Checked()) radio.SetSelIndex(index);
        }
    }
    // Removal waits for the end because both loops run by index up to a count taken at the start.
    page.RemoveTypes(kElRadioAbsorbed);
}

bool IEGetPageInfo(IBrowserAutomation& automation, WndHandle window, CIePageInfo* page, bool simplex, bool* leftOut) {
    IE_TRACE("::IEGetPageInfo <Hwnd: %04x, Simplex: %d>", window, simplex ? 1 : 0);
    if (!page) return false;
    auto browser = IEConnectBrowser(automation, window);
    if (!browser) return false;
    bool ok = false;
    try {
        // Set before the load check, so after a false answer the caller can still recognise a page
        // that was loading. A failure further down leaves the flag at 1.
        page->SetPageComplete(browser->ReadyState() == kReadyStateComplete ? 1 : 0);
        if (page->PageComplete()) {
            IE_TRACE("::IEGetPageInfo - Ready state");
            auto doc = browser->Document();
            IE_TRACE("::IEGetPageInfo - GetDocument disp.: %08x", IeObjId(doc.get()));
            if (!doc) throw IeAutomationError(kIeStatusNoObject, "no document");
            bool cut = false;
            page->SetTitle(FitText(doc->Title(), cut));
            page->SetAddress(FitText(doc->Url(), cut));
            IE_TRACE("::IEGetPageInfo - URL: %s", IeLogAddress(page->Address()).c_str());
            if (!simplex) {
                CElPosInfo walker;
                walker.Init(*doc);
                while (auto element = walker.GetNext()) {
                    auto desc = IEGetElementInfo(*element, &cut);
                    if (desc) page->AddElement(std::move(desc));
                }
                // Merging comes before the count limit so that absorbed buttons take no places:
                // five buttons of one name count as one element.
                IEPackRadioButtonItems(*page, &cut);
                qk::FitElementCount(*page, cut);
                walker.DestroyData(false);
            }
            // Assigned, not or-ed, and only on success; after a false answer *leftOut keeps its
            // old value.
            if (leftOut) *leftOut = cut;
            ok = true;
        }
    } catch (...) {
        IE_TRACE_FAILURE("::IEGetPageInfo", " - COleException: %08x", " - COleDispatchException: %08x, %s",
                         " - COleException: other");
    }
    // Stands after the try block so that the browser is released after an exception as well.
    IEReleaseBrowser(browser);
    return ok;
}

}  // namespace qk
