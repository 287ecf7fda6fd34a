#pragma once
// CPwdFolder: an ordered list of owned entries of one kind. Each kind has one
// root folder (flag 0x0002) for the entries that are in no named folder.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/PwdItem.h"

namespace qk {

class CPwdStream;

class CPwdFolder {
public:
    using EntryList = std::vector<std::unique_ptr<CPwdItem>>;

    // A new empty folder with a new id.
    explicit CPwdFolder(uint32_t kind, std::string name = {}, uint16_t flags = 0);
    virtual ~CPwdFolder();
    CPwdFolder(const CPwdFolder&) = delete;
    CPwdFolder& operator=(const CPwdFolder&) = delete;

    // Destroys every entry (their passwords are wiped).
    void DestroyEntries();
    // Throws Error(kSaveFailure) for more entries than a u16 can count.
    void Save(CPwdStream& s, int version) const;
    // False when the record's kind is not the kind of this folder (a damaged
    // stream); a kind cut off by the end of the stream keeps the folder's kind.
    // With an arena the entries read live in it.
    bool Load(CPwdStream& s, int version, const std::shared_ptr<qk::EntryArena>& arena = nullptr);

    uint32_t Id() const { return m_id; }
    uint32_t Kind() const { return m_kind; }
    uint16_t Flags() const { return m_flags; }
    void SetFlags(uint16_t flags) { m_flags = flags; }
    bool IsRoot() const { return (m_flags & qk::kFolderRoot) != 0; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Stored and restored, otherwise unused.
    const std::string& SecondText() const { return m_secondText; }
    void SetSecondText(std::string text) { m_secondText = std::move(text); }

    EntryList& Entries() { return m_entries; }
    const EntryList& Entries() const { return m_entries; }
    int EntryCount() const { return static_cast<int>(m_entries.size()); }
    // nullptr when index is out of range.
    CPwdItem* EntryAt(int index) const;
    // Index of the entry with the id, or -1.
    int IndexOfEntry(uint32_t id) const;
    // Inserts at position; appends when the position is negative or past the end.
    void InsertEntry(std::unique_ptr<CPwdItem> entry, int position = -1);
    // Takes the entry out (not destroyed); nullptr when out of range.
    std::unique_ptr<CPwdItem> RemoveEntryAt(int index);

private:
    EntryList m_entries;
    std::string m_name;
    std::string m_secondText;
    uint32_t m_id;
    uint16_t m_kind;
    uint16_t m_flags;
};

}  // namespace qk
