#pragma once
// CPwdItem: the base of every database entry (application login, web login,
// note, recent-use reference). Entries are owned by their folder; the four
// virtual operations are destroy, copy from, save and load. The entries read
// from a file live, with their texts, in that file's arena (EntryArena.h);
// the others on the heap. Either kind is destroyed by `delete` (a unique_ptr).

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "database/EntryArena.h"
#include "database/EntryKinds.h"
#include "database/EntryText.h"

namespace qk {

class CPwdStream;

class CPwdItem {
public:
    explicit CPwdItem(uint32_t kind);
    virtual ~CPwdItem();
    CPwdItem(const CPwdItem&) = delete;
    CPwdItem& operator=(const CPwdItem&) = delete;
    // Destroys the entry; its memory goes back to the heap, or stays in its
    // arena (freed with the arena, when the last entry in it is gone).
    static void operator delete(CPwdItem* item, std::destroying_delete_t);

    // A fresh default entry of the class in the arena, with no id yet.
    template <class T>
    static std::unique_ptr<CPwdItem> CreateIn(const std::shared_ptr<qk::EntryArena>& arena) {
        void* memory = arena->Allocate(sizeof(T), alignof(T));
        std::unique_ptr<CPwdItem> entry(new (memory) T());
        entry->m_arena = arena;
        return entry;
    }
    // The arena the entry lives in; null for an entry on the heap.
    const std::shared_ptr<qk::EntryArena>& Arena() const { return m_arena; }

    // Copies name, flags, comment, quick slot and, when source is of the same
    // class, the kind-specific fields. Id and kind are not copied.
    virtual void CopyFrom(const CPwdItem& source);
    // The entry record of the database stream; `version` is the format version.
    virtual void Save(CPwdStream& s, int version) const;
    virtual void Load(CPwdStream& s, int version);

    // A copy of this entry of the same class with a new id.
    std::unique_ptr<CPwdItem> Duplicate() const;

    uint32_t Kind() const { return m_kind; }
    uint32_t Id() const { return m_id; }
    void SetId(uint32_t id) { m_id = id; }

    uint16_t Flags() const { return m_flags; }
    void SetFlags(uint16_t flags) { m_flags = flags; }
    bool HasFlag(uint16_t bit) const { return (m_flags & bit) != 0; }
    void SetFlag(uint16_t bit, bool on) { m_flags = on ? uint16_t(m_flags | bit) : uint16_t(m_flags & ~bit); }

    const qk::EntryText& Name() const { return m_name; }
    void SetName(std::string_view name) { m_name = name; }
    // Free text; the body of a note.
    const qk::EntryText& Comment() const { return m_comment; }
    void SetComment(std::string_view comment) { m_comment = comment; }
    // The comment on one line, cut to maxLength with "..." (list columns, tips).
    std::string CommentSummary(size_t maxLength) const;

    // 0..8 = quick-login slot, 255 = none.
    uint8_t QuickSlot() const { return m_quickSlot; }
    void SetQuickSlot(uint8_t slot) { m_quickSlot = slot; }
    bool HasQuickSlot() const { return m_quickSlot != qk::kNoQuickSlot; }

protected:
    void SaveCommon(CPwdStream& s) const;
    void LoadCommon(CPwdStream& s);
    // The next text of the stream into the field: copied into the entry's
    // arena when it has one.
    void LoadText(CPwdStream& s, qk::EntryText& field);

private:
    std::shared_ptr<qk::EntryArena> m_arena;  // first: it outlives the other members
    uint16_t m_flags = 0;
    qk::EntryText m_name;
    qk::EntryText m_comment;
    uint8_t m_quickSlot = qk::kNoQuickSlot;
    uint32_t m_kind;
    uint32_t m_id = 0;
};

// A fresh default entry of the kind with a new id; nullptr for any other code.
// With an arena the entry lives in it (the entries read from a file).
std::unique_ptr<CPwdItem> CreatePwdEntry(uint32_t kind, const std::shared_ptr<qk::EntryArena>& arena = nullptr);

}  // namespace qk
