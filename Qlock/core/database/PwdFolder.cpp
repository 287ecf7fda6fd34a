/*
 * Keeps an ordered list of owned entries and stores it as one stream record: name, kind, flags,
 * second text, entry count, then the entries one after another. The record has no field tags, so
 * Save and Load have to agree on this order. Load has CreatePwdEntry build each entry from the
 * folder's own kind and then lets the entry read its own fields.
 */
#include "database/PwdFolder.h"

#include "database/ObjectIds.h"
#include "stream/PwdStream.h"

namespace qk {

CPwdFolder::CPwdFolder(uint32_t kind, std::string name, uint16_t flags)
    : m_name(std::move(name)), m_id(qk::NewObjectId()), m_kind(static_cast<uint16_t>(kind)), m_flags(flags) {}

CPwdFolder::~CPwdFolder() = default;

void CPwdFolder::DestroyEntries() { m_entries.clear(); }

CPwdItem* CPwdFolder::EntryAt(int index) const {
    if (index < 0 || index >= EntryCount()) return nullptr;
    return m_entries[size_t(index)].get();
}

int CPwdFolder::IndexOfEntry(uint32_t id) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->Id() == id) return static_cast<int>(i);
    return -1;
}

void CPwdFolder::InsertEntry(std::unique_ptr<CPwdItem> entry, int position) {
    // With 3 entries, both -1 and 4 become 3, the end of the list, so the iterator below is always
    // valid.
    if (position < 0 || position > EntryCount()) position = EntryCount();
    m_entries.insert(m_entries.begin() + position, std::move(entry));
}

std::unique_ptr<CPwdItem> CPwdFolder::RemoveEntryAt(int index) {
    if (index < 0 || index >= EntryCount()) return nullptr;
    // Ownership leaves the slot before the erase, which then destroys an empty pointer and not the
    // entry.
    auto entry = std::move(m_entries[size_t(index)]);
    m_entries.erase(m_entries.begin() + index);
    return entry;
}

void CPwdFolder::Save(CPwdStream& s, int version) const {
    s.WriteText(m_name);
    s.WriteU16(m_kind);
    s.WriteU16(m_flags);
    s.WriteText(m_secondText);
    s.WriteCount(m_entries.size());
    for (const auto& entry : m_entries) entry->Save(s, version);
}

bool CPwdFolder::Load(CPwdStream& s, int version, const std::shared_ptr<qk::EntryArena>& arena) {
    // The old entries and the name are gone before the kind is checked, so a load that returns
    // false does not restore them.
    DestroyEntries();
    m_name = s.ReadText();
    // A record cut before its kind is short data, not damage: it keeps the
    // section's kind (a kind of 0 would put a folder of no kind in the list).
    if (s.Remaining() >= 2) {
        uint16_t kind = s.ReadU16();
        if (kind != m_kind) return false;
    }
    m_flags = s.ReadU16();
    m_secondText = s.ReadText();
    uint16_t count = s.ReadCount();
    m_entries.reserve(count);  // at most 65535 pointers, whatever the stream claims
    for (uint16_t i = 0; i < count; ++i) {
        auto entry = CreatePwdEntry(m_kind, arena);
        entry->Load(s, version);
        m_entries.push_back(std::move(entry));
    }
    return true;
}

}  // namespace qk
