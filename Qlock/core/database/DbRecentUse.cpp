// The recently-used list and the quick slots.

#include <algorithm>
#include <ctime>

#include "database/PwdDatabase.h"
#include "database/PwdRecentItem.h"

namespace qk {

// Runs a full clean-up of the recent list on each call, even when usedId is unknown: names are
// refreshed, dead references dropped and the list sorted again.
void CPwdDatabase::TouchRecent(uint32_t usedId) {
    uint32_t recentId = 0;
    CPwdFolder* recent = RootFolder(qk::kKindRecent, &recentId);
    if (!recent) return;
    // In: the kinds to search. After FindEntry it holds the kind of the entry found, which the new
    // reference stores.
    uint32_t usedKind = qk::kKindMaskAll;
    const CPwdItem* used = FindEntry(usedId, usedKind);

    // Refresh every reference's name; drop those whose entry is gone.
    CPwdRecentItem* hit = nullptr;
    auto& refs = recent->Entries();
    for (size_t i = 0; i < refs.size();) {
        auto* ref = static_cast<CPwdRecentItem*>(refs[i].get());
        uint32_t mask = ref->RefKind();
        const CPwdItem* target = FindEntry(ref->RefId(), mask);
        if (!target) {
            refs.erase(refs.begin() + ptrdiff_t(i));
            // No ++i here: the erase has moved the next reference into position i.
            continue;
        }
        ref->SetName(target->Name());
        if (target->Id() == usedId) hit = ref;
        ++i;
    }

    // A reference never points at another entry of the recent list.
    if (used && usedKind != qk::kKindRecent) {
        if (!hit) {
            auto fresh = CreatePwdEntry(qk::kKindRecent);
            hit = static_cast<CPwdRecentItem*>(fresh.get());
            hit->SetRefId(usedId);
            hit->SetRefKind(usedKind);
            hit->SetName(used->Name());
            recent->InsertEntry(std::move(fresh));
        }
        hit->SetLastUse(static_cast<uint32_t>(std::time(nullptr)));
    }
    // Sorted after the time stamp is set, since this list is ordered by last use.
    SortEntries(*recent);
    QueueRefresh(recentId, qk::kKindRecent);
}

// A negative slot count gives an empty table; slots without an entry keep a default
// CQuickSlotInfo.
void CPwdDatabase::QuickSlotTable(std::vector<CQuickSlotInfo>& table, int slots) const {
    table.assign(size_t(std::max(slots, 0)), CQuickSlotInfo{});
    CDbIterState st(qk::kKindMaskStored);
    while (const CPwdItem* entry = Iterate(st)) {
        int slot = entry->QuickSlot();
        if (slot < qk::kNoQuickSlot && slot < slots) table[size_t(slot)] = {entry->Id(), entry->Kind(), entry->Name()};
    }
}

// Slots past the last one are ignored and reported as success; a negative slot clears the entry's
// assignment.
bool CPwdDatabase::AssignQuickSlot(uint32_t entryId, int slot, bool force) {
    if (slot >= qk::kQuickSlotCount) return true;
    uint32_t kind = qk::kKindMaskStored;
    CPwdItem* entry = FindEntry(entryId, kind);
    if (!entry) return false;
    if (slot >= 0) {
        CDbIterState st(qk::kKindMaskStored);
        while (CPwdItem* holder = Iterate(st)) {
            if (holder == entry || holder->QuickSlot() != slot) continue;
            // Without force a taken slot refuses the request before anything has changed, as the
            // entry itself is set only after this loop.
            if (!force) return false;
            holder->SetQuickSlot(qk::kNoQuickSlot);
            QueueRefresh(holder->Id(), holder->Kind());
        }
    }
    entry->SetQuickSlot(slot < 0 ? qk::kNoQuickSlot : uint8_t(slot));
    QueueRefresh(entry->Id(), entry->Kind());
    m_lastChangedId = entry->Id();
    return true;
}

}  // namespace qk
