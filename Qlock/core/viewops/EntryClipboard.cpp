/*
 * Holds entries of one kind that it owns itself, filled by Copy with duplicates or by Cut with the
 * originals. Both clear the previous contents first, even when no id is then found. Paste builds
 * fresh entries from the held ones.
 */
#include "viewops/EntryClipboard.h"

namespace qk::viewops {

void CEntryClipboard::Clear() {
    m_entries.clear();
    m_kind = 0;
}

void CEntryClipboard::Copy(CPwdDatabase& db, uint32_t kind, const std::vector<uint32_t>& ids) {
    Clear();
    m_kind = kind;
    for (uint32_t id : ids) {
        uint32_t mask = kind;
        if (CPwdItem* entry = db.FindEntry(id, mask)) m_entries.push_back(entry->Duplicate());
    }
}

void CEntryClipboard::Cut(CPwdDatabase& db, uint32_t kind, const std::vector<uint32_t>& ids) {
    Clear();
    m_kind = kind;
    for (uint32_t id : ids) {
        uint32_t mask = kind;
        int index = -1;
        CPwdFolder* owner = nullptr;
        if (!db.FindEntry(id, mask, &index, &owner) || !owner) continue;
        // Ownership passes to the clipboard, so the next Clear, Copy or Cut destroys the entry.
        m_entries.push_back(owner->RemoveEntryAt(index));
        db.SetModified(1);
        db.QueueRefresh(owner->Id(), kind);
        db.TouchRecent(0);
    }
}

std::vector<uint32_t> CEntryClipboard::Paste(CPwdDatabase& db, EntryPlace place) {
    std::vector<uint32_t> ids;
    if (!place.folder) return ids;
    for (const auto& source : m_entries) {
        auto entry = CreatePwdEntry(m_kind);
        if (!entry) break;
        entry->CopyFrom(*source);
        // Name and slot are set after CopyFrom so the copied values cannot replace them. Each
        // entry is inserted before the next is named, so names given earlier in this paste are
        // already in the folder.
        entry->SetName(UniqueEntryName(db, m_kind, *place.folder, source->Name()));
        entry->SetQuickSlot(qk::kNoQuickSlot);
        // Read before the move below leaves entry null.
        uint32_t id = entry->Id();
        place.folder->InsertEntry(std::move(entry), place.position);
        // Keeps the order: from position 3, two entries go in at 3 and 4. A negative position
        // stays as it is.
        if (place.position >= 0) ++place.position;
        db.SetModified(1);
        db.QueueRefresh(place.folder->Id(), m_kind);
        db.SetLastChangedId(id);
        ids.push_back(id);
    }
    return ids;
}

}  // namespace qk::viewops
