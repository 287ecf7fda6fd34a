#pragma once
// CPwdItem: the base of every database entry (application login, web login,
// note, recent-use reference). Entries are owned by their folder; the four
// virtual operations are destroy, copy from, save and load.

#include <cstdint>
#include <memory>
#include <string>

#include "database/EntryKinds.h"

class CPwdStream;

class CPwdItem {
public:
    explicit CPwdItem(uint32_t kind);
    virtual ~CPwdItem();
    CPwdItem(const CPwdItem&) = delete;
    CPwdItem& operator=(const CPwdItem&) = delete;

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

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Free text; the body of a note.
    const std::string& Comment() const { return m_comment; }
    void SetComment(std::string comment) { m_comment = std::move(comment); }
    // The comment on one line, cut to maxLength with "..." (list columns, tips).
    std::string CommentSummary(size_t maxLength) const;

    // 0..8 = quick-login slot, 255 = none.
    uint8_t QuickSlot() const { return m_quickSlot; }
    void SetQuickSlot(uint8_t slot) { m_quickSlot = slot; }
    bool HasQuickSlot() const { return m_quickSlot != qk::kNoQuickSlot; }

protected:
    void SaveCommon(CPwdStream& s) const;
    void LoadCommon(CPwdStream& s);

private:
    uint16_t m_flags = 0;
    std::string m_name;
    std::string m_comment;
    uint8_t m_quickSlot = qk::kNoQuickSlot;
    uint32_t m_kind;
    uint32_t m_id = 0;
};

// A fresh default entry of the kind with a new id; nullptr for any other code.
std::unique_ptr<CPwdItem> CreatePwdEntry(uint32_t kind);
