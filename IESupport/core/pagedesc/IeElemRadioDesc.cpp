/*
 * Holds the data of a single radio button or of a merged group, and stores and loads it. A kind
 * byte at the front of the stream tells the two forms apart, and loading must read the fields in
 * exactly the order in which storing wrote them.
 */
#include "pagedesc/IeElemRadioDesc.h"

#include "pagedesc/IeElemTypes.h"
#include "pagedesc/IeStreamFields.h"
#include "stream/PwdStream.h"
#include "supportlog/IeSuppLog.h"

namespace qk {

namespace {
constexpr uint8_t kKindSingle = 0;
constexpr uint8_t kKindGroup = 1;
}  // namespace

void CIeElemRadioDesc::CopyData(const CIeElemRadioDesc& source) {
    IE_TRACE("CIeElemRadioDesc::CopyData");
    if (&source == this) return;
    m_value = source.m_value;
    m_checked = source.m_checked;
    m_selIndex = source.m_selIndex;
    m_isGroup = source.m_isGroup;
    m_groupValues = source.m_groupValues;
}

std::unique_ptr<CIeElemRadioDesc> CIeElemRadioDesc::Clone() const {
    auto copy = std::make_unique<CIeElemRadioDesc>();
    copy->CopyData(*this);
    return copy;
}

void CIeElemRadioDesc::NewGroup() {
    m_isGroup = true;
    m_groupValues.clear();
}

void CIeElemRadioDesc::DropGroup() {
    m_isGroup = false;
    m_groupValues.clear();
}

// Turns a single button into a group if needed. The returned index is what the merging code uses
// as the selected index.
int CIeElemRadioDesc::AddGroupValue(std::string value) {
    m_isGroup = true;
    m_groupValues.push_back(std::move(value));
    return static_cast<int>(m_groupValues.size()) - 1;
}

void CIeElemRadioDesc::StoreToStream(CPwdStream& s, int version) const {
    IE_TRACE("CIeElemRadioDesc::StoreToStream");
    if (!m_isGroup) {
        s.WriteU8(kKindSingle);
        s.WriteText(m_value);
        s.WriteU8(static_cast<uint8_t>(m_checked));
        return;
    }
    s.WriteU8(kKindGroup);
    s.WriteU16(ie::IndexToU16(m_selIndex));
    // Without the list bit a count of 0 is written, so the reader still finds a count field.
    const bool withValues = version & ie::kVerLists;
    s.WriteCount(withValues ? m_groupValues.size() : 0);
    if (!withValues) return;
    for (const auto& value : m_groupValues) s.WriteText(value);
}

// The version is not needed here, because the stored count already tells whether values follow.
void CIeElemRadioDesc::LoadFromStream(CPwdStream& s, int /*version*/) {
    IE_TRACE("CIeElemRadioDesc::LoadFromStream");
    DropGroup();
    m_value.clear();
    m_checked = 0;
    m_selIndex = 0;
    // A missing kind byte reads as 0: a single button.
    if (s.ReadU8() != kKindGroup) {
        // Every kind byte other than 1 is read this way, not just 0.
        m_value = s.ReadText();
        m_checked = s.ReadU8();
        return;
    }
    m_selIndex = ie::IndexFromU16(s.ReadU16());
    const uint16_t count = s.ReadCount();
    // The selected index is kept, but m_isGroup stays false, so a group stored without its values
    // does not come back as a group.
    if (count == 0) return;  // a group without a value list
    m_isGroup = true;
    m_groupValues.reserve(count);
    for (uint16_t i = 0; i < count; ++i) m_groupValues.push_back(s.ReadText());
}

}  // namespace qk
