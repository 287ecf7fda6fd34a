/*
 * Stores a web login as the common fields, a 16-bit mark for whether a page follows, the page
 * itself if there is one, and the web mode. Load reads in exactly the order Save writes, so the
 * two have to change together.
 */
#include "database/PwdWebItem.h"

#include "pagedesc/IeElemTypes.h"
#include "pagedesc/IePageInfo.h"
#include "stream/PwdStream.h"

namespace qk {

CPwdWebItem::CPwdWebItem() : CPwdItem(qk::kKindWeb) {}

CPwdWebItem::~CPwdWebItem() = default;

void CPwdWebItem::CopyFrom(const CPwdItem& source) {
    CPwdItem::CopyFrom(source);
    const auto* web = dynamic_cast<const CPwdWebItem*>(&source);
    // Copying an entry onto itself has to stop here: the reset below would destroy the very page
    // that is to be copied.
    if (!web || web == this) return;
    m_webMode = web->m_webMode;
    m_page.reset();
    if (web->m_page) {
        m_page = std::make_unique<CIePageInfo>();
        m_page->CopyData(*web->m_page);
    }
}

void CPwdWebItem::SetPage(std::unique_ptr<CIePageInfo> page) { m_page = std::move(page); }

std::unique_ptr<CIePageInfo> CPwdWebItem::TakePage() { return std::move(m_page); }

void CPwdWebItem::Save(CPwdStream& s, int version) const {
    SaveCommon(s);
    s.WriteU16(m_page ? 1 : 0);
    if (m_page) m_page->StoreToStream(s, version);
    s.WriteU16(m_webMode);
}

void CPwdWebItem::Load(CPwdStream& s, int version) {
    LoadCommon(s);
    // Without this, a record that has no page would leave the entry with the page it had before.
    m_page.reset();
    // Save writes 1 for a page, but any value other than 0 is read as one.
    if (s.ReadU16() != 0) {
        m_page = std::make_unique<CIePageInfo>();
        m_page->LoadFromStream(s, version);
    }
    m_webMode = s.ReadU16();
}

std::string CPwdWebItem::PageAddress() const { return m_page ? m_page->Address() : std::string(); }

std::string CPwdWebItem::PageTitle() const { return m_page ? m_page->Title() : std::string(); }

std::string CPwdWebItem::UserNameValue() const {
    const CIeElementDesc* user = IEGetFirstItemByType(m_page.get(), ie::kElText);
    return user ? std::string(user->Text().view()) : std::string();
}

}  // namespace qk
