/*
 * Stamps a new reference with the current time and, when copied from another entry of its class,
 * takes over the source's time together with the reference.
 */
#include "database/PwdRecentItem.h"

#include <ctime>

namespace qk {

CPwdRecentItem::CPwdRecentItem() : CPwdItem(qk::kKindRecent), m_lastUse(static_cast<uint32_t>(std::time(nullptr))) {}

void CPwdRecentItem::CopyFrom(const CPwdItem& source) {
    CPwdItem::CopyFrom(source);
    const auto* recent = dynamic_cast<const CPwdRecentItem*>(&source);
    if (!recent || recent == this) return;
    m_refId = recent->m_refId;
    m_lastUse = recent->m_lastUse;
    m_refKind = recent->m_refKind;
}

}  // namespace qk
