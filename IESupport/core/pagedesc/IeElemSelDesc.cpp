/*
 * Keeps the options and selected index of a selection list and moves them to and from a page's
 * stream block. The list owns its options and a copy allocates new ones, so two lists share none.
 * Store and load must keep one field order: count, selected index, a flag byte, then the options
 * when the flag is 1.
 */
#include "pagedesc/IeElemSelDesc.h"

#include "pagedesc/IeElemTypes.h"
#include "pagedesc/IeStreamFields.h"
#include "stream/PwdStream.h"
#include "supportlog/IeSuppLog.h"

namespace qk {

int CIeElemSelDesc::AddItem(std::unique_ptr<CIeSelOptItem> item) {
    IE_TRACE("CIeElemSelDesc::AddItem %08x", IeLogPtr(item.get()));
    // A null item is ignored, and the answer is then the unchanged count.
    if (item) m_items.push_back(std::move(item));
    return ItemCount();
}

const CIeSelOptItem* CIeElemSelDesc::GetItem(int index) const {
    IE_TRACE("CIeElemSelDesc::GetItem %d", index);
    if (index < 0 || index >= ItemCount()) return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

void CIeElemSelDesc::CopyData(const CIeElemSelDesc& source) {
    IE_TRACE("CIeElemSelDesc::CopyData");
    // Without this check the clear below would empty the source as well.
    if (&source == this) return;
    m_selIndex = source.m_selIndex;
    m_pageOptCount = source.m_pageOptCount;
    m_items.clear();
    m_items.reserve(source.m_items.size());
    for (const auto& item : source.m_items) m_items.push_back(std::make_unique<CIeSelOptItem>(*item));
}

std::unique_ptr<CIeElemSelDesc> CIeElemSelDesc::Clone() const {
    auto copy = std::make_unique<CIeElemSelDesc>();
    copy->CopyData(*this);
    return copy;
}

void CIeElemSelDesc::StoreToStream(CPwdStream& s, int version) const {
    IE_TRACE("CIeElemSelDesc::StoreToStream");
    s.WriteCount(m_items.size());
    s.WriteU16(ie::IndexToU16(m_selIndex));
    // The count is written even when the options are left out.
    const bool withItems = (version & ie::kVerLists) && !m_items.empty();
    s.WriteU8(withItems ? 1 : 0);
    // With three options, version 2 (2 & 2) writes flag 1 and the options; version 1 (1 & 2 = 0)
    // ends the block here.
    if (!withItems) return;
    for (const auto& item : m_items) {
        s.WriteText(item->text);
        s.WriteText(item->value);
        s.WriteU16(static_cast<uint16_t>(item->index));
    }
}

void CIeElemSelDesc::LoadFromStream(CPwdStream& s, int /*version*/) {
    IE_TRACE("CIeElemSelDesc::LoadFromStream");
    m_items.clear();
    m_pageOptCount = 0;  // not in the block
    const uint16_t count = s.ReadCount();
    m_selIndex = ie::IndexFromU16(s.ReadU16());
    // The flag, not the version, tells whether options follow: a count of 3 with flag 0 leaves the
    // list empty.
    if (s.ReadU8() != 1) return;
    m_items.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        auto item = std::make_unique<CIeSelOptItem>();
        item->text = s.ReadText();
        item->value = s.ReadText();
        item->index = s.ReadU16();  // unsigned: 0xFFFF stays 65535
        m_items.push_back(std::move(item));
    }
}

}  // namespace qk
