/*
 * Keeps a login page as three texts and an ordered list of form elements that it owns, and stores,
 * loads, copies and searches them. Loading and copying first empty the page, then fill it in list
 * order. That order matters: both searches answer the first match, so an earlier element hides
 * later ones with the same type or identifier. Pointers handed out stay owned by the page and end
 * with their element.
 */
#include "pagedesc/IePageInfo.h"

#include <algorithm>
#include <utility>

#include "stream/PwdStream.h"
#include "supportlog/IeSuppLog.h"

namespace qk {

namespace {
// Streams whose header version is below this hold no page elements.
constexpr uint32_t kFirstVersionWithElements = 2;
}  // namespace

CIePageInfo::CIePageInfo() { IE_TRACE("CIePageInfo::CIePageInfo <%08x>", IeLogPtr(this)); }

CIePageInfo::~CIePageInfo() {
    IE_TRACE("CIePageInfo::~CIePageInfo <%08x>", IeLogPtr(this));
    DestroyData();
}

void CIePageInfo::DestroyData() {
    IE_TRACE("CIePageInfo::DestroyData <%08x, %s>", IeLogPtr(this), IeLogAddress(m_address).c_str());
    m_address.clear();
    m_title.clear();
    m_submit.clear();
    m_pageComplete = 0;
    m_elements.clear();
}

void CIePageInfo::CopyBasicData(const CIePageInfo& source) {
    IE_TRACE("CIePageInfo::CopyBasicData <%08x <- %08x>", IeLogPtr(this), IeLogPtr(&source));
    // The load state is not copied either: DestroyData has set it to 0 and it stays so.
    if (&source == this) return;  // destroying first would lose the data
    DestroyData();
    m_address = source.m_address;
    m_title = source.m_title;
    m_submit = source.m_submit;
}

void CIePageInfo::CopyData(const CIePageInfo& source) {
    if (&source == this) return;
    // This also empties the element list, so the copies below are not added to old elements.
    CopyBasicData(source);
    m_elements.reserve(source.m_elements.size());
    for (const auto& element : source.m_elements) m_elements.push_back(element->Clone());
}

std::unique_ptr<CIePageInfo> CIePageInfo::Clone() const {
    auto copy = std::make_unique<CIePageInfo>();
    copy->CopyData(*this);
    return copy;
}

int CIePageInfo::AddElement(std::unique_ptr<CIeElementDesc> element) {
    IE_TRACE("CIePageInfo::AddElement <%08x, %08x>", IeLogPtr(this), IeLogPtr(element.get()));
    // A null element is ignored, which keeps the list free of null pointers; the loops here use
    // its entries without a check.
    if (element) m_elements.push_back(std::move(element));
    return ElementCount();
}

const CIeElementDesc* CIePageInfo::GetElement(int index) const {
    IE_TRACE("CIePageInfo::GetElement <%08x, %d>", IeLogPtr(this), index);
    // The negative test must come before the cast below, where -1 would become a huge unsigned
    // index.
    if (index < 0 || index >= ElementCount()) return nullptr;
    return m_elements[static_cast<size_t>(index)].get();
}

CIeElementDesc* CIePageInfo::GetElement(int index) {
    // std::as_const selects the const overload; without it this method would call itself without
    // end. Casting the const away is allowed because this page is not const.
    return const_cast<CIeElementDesc*>(std::as_const(*this).GetElement(index));
}

void CIePageInfo::RemoveTypes(int type) {
    IE_TRACE("CIePageInfo::RemoveTypes <%08x, %d>", IeLogPtr(this), type);
    // Later elements move up, so indexes taken before may now mean another element, while pointers
    // to the remaining elements stay valid.
    std::erase_if(m_elements, [type](const auto& element) { return element->Type() == type; });
}

void CIePageInfo::StoreToStream(CPwdStream& s, int version) const {
    IE_TRACE("CIePageInfo::StoreToStream <%08x>", IeLogPtr(this));
    s.WriteText(m_address);
    s.WriteText(m_title);
    s.WriteText(m_submit);
    s.WriteCount(m_elements.size());
    for (const auto& element : m_elements) element->StoreToStream(s, version);
}

void CIePageInfo::LoadFromStream(CPwdStream& s, int version) {
    IE_TRACE("CIePageInfo::LoadFromStream <%08x>", IeLogPtr(this));
    DestroyData();
    m_address = s.ReadText();
    m_title = s.ReadText();
    m_submit = s.ReadText();
    // This tests the stream's own header version, not the version argument. With header version 1
    // the page keeps its three texts and an empty list, and no count is read.
    if (s.Version() < kFirstVersionWithElements) return;
    const uint16_t count = s.ReadCount();
    m_elements.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        auto element = std::make_unique<CIeElementDesc>();
        element->LoadFromStream(s, version);
        // The element is added after its whole block has been read, so its identifier is already
        // made.
        m_elements.push_back(std::move(element));
    }
}

const CIeElementDesc* IEGetFirstItemByType(const CIePageInfo* page, int type) {
    IE_TRACE("::IEGetFirstItemByType - Entry");
    if (!page) return nullptr;
    for (const auto& element : page->Elements())
        if (element->Type() == type) return element.get();
    return nullptr;
}

CIeElementDesc* IEGetFirstItemByType(CIePageInfo* page, int type) {
    // The cast to a const page selects the other overload, which does the search; a plain call
    // would come back here.
    return const_cast<CIeElementDesc*>(IEGetFirstItemByType(static_cast<const CIePageInfo*>(page), type));
}

const CIeElementDesc* IEGetItemById(const CIePageInfo* page, const std::string& id) {
    IE_TRACE("::IEGetItemById - Entry");
    if (!page) return nullptr;
    for (const auto& element : page->Elements())
        if (element->Id() == id) return element.get();
    return nullptr;
}

CIeElementDesc* IEGetItemById(CIePageInfo* page, const std::string& id) {
    return const_cast<CIeElementDesc*>(IEGetItemById(static_cast<const CIePageInfo*>(page), id));
}

}  // namespace qk
