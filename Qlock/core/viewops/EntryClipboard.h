#pragma once
// The internal clipboard of the main view: copies of entries together with
// the kind they came from. Separate from the system clipboard; Paste leaves
// it as it is, so the same entries can be pasted again.

#include <cstdint>
#include <memory>
#include <vector>

#include "viewops/ViewOperations.h"

namespace qk::viewops {

class CEntryClipboard {
public:
    uint32_t Kind() const { return m_kind; }
    bool HoldsKind(uint32_t kind) const { return !m_entries.empty() && m_kind == kind; }
    size_t Count() const { return m_entries.size(); }
    void Clear();

    // Copies of the entries `ids` of `kind`, in order; folder ids are skipped.
    void Copy(CPwdDatabase& db, uint32_t kind, const std::vector<uint32_t>& ids);
    // The entries themselves, taken out of their folders.
    void Cut(CPwdDatabase& db, uint32_t kind, const std::vector<uint32_t>& ids);
    // New entries copied from the clipboard at the place, each with a unique
    // name and no quick slot; their ids.
    std::vector<uint32_t> Paste(CPwdDatabase& db, EntryPlace place);

private:
    uint32_t m_kind = 0;
    std::vector<std::unique_ptr<CPwdItem>> m_entries;
};

}  // namespace qk::viewops
