/*
 * Walks a live page element by element, in an order that can be repeated. Init binds the walker to
 * a document and fetches its forms, INPUT elements and frames; GetNext then hands out one element
 * per call, turning to PrepareNextForm whenever the current form runs out and to the image buttons
 * after the last form. The position is kept in counters and a stack of frame collections indexed
 * by m_level. On an unchanged page, a WalkPos noted in one walk finds the same element again after
 * ResetPos.
 */
#include "iesupport/ElPosInfo.h"

#include "supportlog/IeSuppLog.h"
#include "common/text_compare.h"

namespace qk {

using namespace ie;

namespace {}  // namespace

// The document is borrowed and must outlive the walk, because DocumentUrl calls it later. A
// missing forms or INPUT collection throws, while a missing frames collection just counts as no
// frames.
void CElPosInfo::Init(IHtmlDocument& document) {
    IE_TRACE("CElPosInfo::Init - Doc Dispatch: %08x", IeObjId(&document));
    DestroyData(false);
    m_rootDoc = &document;
    m_rootForms = document.Forms();
    IE_TRACE("CElPosInfo::Init - GetForms disp.: %08x", IeObjId(m_rootForms.get()));
    if (!m_rootForms) {
        IE_TRACE("CElPosInfo::Init - Error NULL dispatch");
        throw IeAutomationError(kIeStatusNoObject, "document without forms collection");
    }
    m_curForms = m_rootForms.get();
    m_nFms = m_rootForms->Length();
    IE_TRACE("CElPosInfo::Init - m_nFms: %08x", m_nFms);
    auto all = document.All();
    if (all) m_inputs = all->Tags("INPUT");
    IE_TRACE("CElPosInfo::Init - GetImages disp.: %08x", IeObjId(m_inputs.get()));
    if (!m_inputs) {
        IE_TRACE("CElPosInfo::Init - Error NULL dispatch");
        throw IeAutomationError(kIeStatusNoObject, "document without INPUT collection");
    }
    m_nImgs = m_inputs->Length();
    IE_TRACE("CElPosInfo::Init - m_nImgs: %08x", m_nImgs);
    m_frames[0] = document.Frames();
    IE_TRACE("CElPosInfo::Init - GetFrames disp.: %08x", IeObjId(m_frames[0].get()));
    m_frameCount[0] = m_frames[0] ? m_frames[0]->Length() : 0;
    IE_TRACE("CElPosInfo::Init - GetLength: %d", m_frameCount[0]);
}

std::unique_ptr<IHtmlElement> CElPosInfo::GetNext() {
    IE_TRACE("CElPosInfo::GetNext <%08x>", IeObjId(this));
    // Counts the call even when it ends in nullptr, so the first element has position 1 and a loop
    // that waits for a position also ends on a page that has become shorter.
    ++m_walkPos;
    // The exhausted form is dropped only on the following call, because DocumentUrl reads
    // m_curForm to tell whether the last element came from a frame's form.
    if (m_curForm && m_nextElem >= m_nElems) m_curForm.reset();
    if (!m_curForm) PrepareNextForm();
    if (m_curForm && m_nextElem < m_nElems) {
        IE_TRACE("CElPosInfo::GetNext Get Next Item - ElCol disp: <%08x>", IeObjId(m_curForm.get()));
        auto item = m_curForm->Item(m_nextElem++);
        if (item) {
            IE_TRACE("CElPosInfo::GetNext Return %08x", IeObjId(item.get()));
            return item;
        }
    }
    // The standard form.elements list omits image inputs, so they are picked out of the INPUT
    // elements of the top document. Null items and other input types are passed over.
    while (m_inputs && m_nextImg < m_nImgs) {
        auto input = m_inputs->Item(m_nextImg++);
        if (!input) continue;
        std::string tag = input->TagName();
        IE_TRACE("CElPosInfo::GetNext Scan Image Items - Tag: %s", tag.c_str());
        if (!qk::EqualsNoCase(tag, "INPUT")) continue;
        auto type = input->GetAttribute("TYPE");
        IE_TRACE("CElPosInfo::GetNext Scan Image Items - Attribute: %s", type ? type->c_str() : "");
        if (type && qk::EqualsNoCase(*type, "IMAGE")) {
            IE_TRACE("CElPosInfo::GetNext Return %08x", IeObjId(input.get()));
            return input;
        }
    }
    IE_TRACE("CElPosInfo::GetNext Return %08x", 0u);
    return nullptr;
}

// Takes the top document's forms first, then for each frame the forms of its sub-frames before its
// own. With frames A (holding A1) and B the order is top, A1, A, B. On return either m_curForm has
// elements or the forms are finished, and a further call then returns at once.
void CElPosInfo::PrepareNextForm() {
    IE_TRACE("CElPosInfo::PrepareNextForm");
    for (;;) {
        if (m_curForms && m_nextForm < m_nFms) {
            m_curForm.reset();
            m_curForm = m_curForms->Item(m_nextForm++);
            IE_TRACE("CElPosInfo::PrepareNextForm - Get From ElCol disp.: %08x", IeObjId(m_curForm.get()));
            m_nElems = m_curForm ? m_curForm->Length() : 0;
            m_nextElem = 0;
            IE_TRACE("CElPosInfo::PrepareNextForm - El. Count: %d", m_nElems);
            if (m_nElems != 0) return;
            continue;
        }
        // The current forms are exhausted.
        m_curForm.reset();
        // m_curForms points to m_rootForms or m_frameForms without owning it, so it has to be
        // cleared together with the frame's collection.
        m_frameForms.reset();
        m_frameDoc.reset();
        m_curForms = nullptr;
        m_nFms = 0;
        m_nextForm = 0;
        const int d = m_level;
        // The frames of this level are done: go up one level and open the frame that was descended
        // from. Its position was not advanced on the way down, which is how it is found again
        // here.
        if (m_framePos[d] >= m_frameCount[d]) {
            if (d == 0) return;  // the walk is over
            m_frames[d].reset();
            m_frameCount[d] = 0;
            m_framePos[d] = 0;
            m_level = d - 1;
            // The frame whose sub-frames were just finished: now its own forms.
            const int pos = m_framePos[d - 1]++;
            try {
                IE_TRACE("CElPosInfo::PrepareNextForm - Get Frame from List- idx: %d", pos);
                auto window = m_frames[d - 1]->Item(pos);
                IE_TRACE("CElPosInfo::PrepareNextForm - IWnd interface - disp: %08x", IeObjId(window.get()));
                if (!window) throw IeAutomationError(kIeStatusNoObject, "frame gone");
                auto doc = window->Document();
                IE_TRACE("CElPosInfo::PrepareNextForm - IeDoc - disp: %08x", IeObjId(doc.get()));
                if (!doc) throw IeAutomationError(kIeStatusNoObject, "frame without document");
                m_frameForms = doc->Forms();
                m_frameDoc = std::move(doc);
                IE_TRACE("CElPosInfo::PrepareNextForm - GetForms - disp: %08x", IeObjId(m_frameForms.get()));
                if (!m_frameForms) throw IeAutomationError(kIeStatusNoObject, "frame without forms");
                m_curForms = m_frameForms.get();
                m_nFms = m_curForms->Length();
                IE_TRACE("CElPosInfo::PrepareNextForm - FmLength: %d", m_nFms);
            } catch (const IeAutomationError& e) {
                IE_TRACE("CElPosInfo::PrepareNextForm - OLE Exception: %08x", e.Code());
                m_frameForms.reset();
                m_frameDoc.reset();
                m_curForms = nullptr;
                m_nFms = 0;
            }
            continue;
        }
        // Descend into the next frame of this level first.
        try {
            // The level is raised only once the sub-frames and their number are known. A frame
            // without sub-frames gives 0, and the next pass goes straight back up to read its
            // forms. A failure skips the frame, its own forms included.
            IE_TRACE("CElPosInfo::PrepareNextForm - Get Frame from List- idx: %d", m_framePos[d]);
            auto window = m_frames[d]->Item(m_framePos[d]);
            IE_TRACE("CElPosInfo::PrepareNextForm - IWnd interface - disp: %08x", IeObjId(window.get()));
            if (!window) throw IeAutomationError(kIeStatusNoObject, "frame gone");
            if (d < kLevels - 1) {
                auto frames = window->Frames();
                IE_TRACE("CElPosInfo::PrepareNextForm - GetFrames - disp: %08x", IeObjId(frames.get()));
                if (!frames) throw IeAutomationError(kIeStatusNoObject, "frame without frames collection");
                m_frameCount[d + 1] = frames->Length();
                IE_TRACE("CElPosInfo::PrepareNextForm - Length: %d", m_frameCount[d + 1]);
                m_frames[d + 1] = std::move(frames);
                m_framePos[d + 1] = 0;
                m_level = d + 1;
            } else {
                ++m_framePos[d];  // five levels deep: skipped with all it holds
            }
        } catch (const IeAutomationError& e) {
            IE_TRACE("CElPosInfo::PrepareNextForm - OLE Exception: %08x", e.Code());
            ++m_framePos[d];
        }
    }
}

std::string CElPosInfo::DocumentUrl() {
    // An image button has no current form and so gets the top document's address, which is where
    // the INPUT list was read.
    if (m_frameDoc && m_curForm) return m_frameDoc->Url();
    return m_rootDoc ? m_rootDoc->Url() : std::string();
}

void CElPosInfo::ResetPos() {
    IE_TRACE("CElPosInfo::ResetPos");
    DestroyData(true);
    m_curForms = m_rootForms.get();
    m_nFms = m_rootForms ? m_rootForms->Length() : 0;
}

// With keepRoot the collections fetched by Init stay for a restart; without it the walker is empty
// until the next Init.
void CElPosInfo::DestroyData(bool keepRoot) {
    IE_TRACE("CElPosInfo::DestroyData <%d>", keepRoot ? 1 : 0);
    m_frameForms.reset();
    m_frameDoc.reset();
    m_curForms = nullptr;
    m_curForm.reset();
    for (int i = 1; i < kLevels; ++i) m_frames[i].reset();
    if (!keepRoot) {
        m_rootDoc = nullptr;
        m_rootForms.reset();
        m_inputs.reset();
        m_frames[0].reset();
        m_frameCount[0] = 0;
    }
    for (int i = 1; i < kLevels; ++i) m_frameCount[i] = 0;
    for (int& p : m_framePos) p = 0;
    m_level = 0;
    m_nFms = m_nextForm = m_nElems = m_nextElem = m_walkPos = m_nextImg = 0;
}

}  // namespace qk
