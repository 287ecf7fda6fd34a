#pragma once
// CPwdRecentItem (kind 2048): a reference to a recently used entry of another
// kind with the time of its last use. Never saved; rebuilt during each run.

#include <cstdint>

#include "database/PwdItem.h"

namespace qk {

class CPwdRecentItem : public CPwdItem {
public:
    // A new reference gets the current time as its last use.
    CPwdRecentItem();

    void CopyFrom(const CPwdItem& source) override;
    void Save(CPwdStream&, int) const override {}
    void Load(CPwdStream&, int) override {}

    uint32_t RefId() const { return m_refId; }
    void SetRefId(uint32_t id) { m_refId = id; }
    uint32_t RefKind() const { return m_refKind; }
    void SetRefKind(uint32_t kind) { m_refKind = kind; }
    // Seconds since the epoch (the C library's time value).
    uint32_t LastUse() const { return m_lastUse; }
    void SetLastUse(uint32_t t) { m_lastUse = t; }

private:
    uint32_t m_refId = 0;
    uint32_t m_lastUse = 0;
    uint32_t m_refKind = 0;
};

}  // namespace qk
