/*
 * Provides what the entry classes share: the common stream fields, copying, creation by kind, and
 * destruction for both heap and arena entries. CreatePwdEntry chooses the class and assigns the
 * id. Duplicate builds on it and then calls the virtual CopyFrom, so the copy gets the
 * kind-specific fields but keeps its own id.
 */
#include "database/PwdItem.h"

#include "database/ObjectIds.h"
#include "database/PwdAppItem.h"
#include "database/PwdNoteItem.h"
#include "database/PwdRecentItem.h"
#include "database/PwdWebItem.h"
#include "database/TextRules.h"
#include "stream/PwdStream.h"

namespace qk {

CPwdItem::CPwdItem(uint32_t kind) : m_kind(kind) {}

CPwdItem::~CPwdItem() = default;

void CPwdItem::operator delete(CPwdItem* item, std::destroying_delete_t) {
    // The share is taken first: the arena may hold the entry itself.
    std::shared_ptr<qk::EntryArena> arena = std::move(item->m_arena);
    // This form of delete receives a live object, so the destructor has to be called by hand;
    // being virtual, it also destroys the members of the derived class. The local share keeps the
    // arena memory valid until this call has returned.
    item->~CPwdItem();
    if (!arena) ::operator delete(item);
}

void CPwdItem::CopyFrom(const CPwdItem& source) {
    m_name = source.m_name;
    m_flags = source.m_flags;
    m_comment = source.m_comment;
    m_quickSlot = source.m_quickSlot;
}

void CPwdItem::Save(CPwdStream& s, int) const { SaveCommon(s); }

void CPwdItem::Load(CPwdStream& s, int) { LoadCommon(s); }

void CPwdItem::SaveCommon(CPwdStream& s) const {
    s.WriteU16(m_flags);
    s.WriteText(m_name.c_str());
    s.WriteText(m_comment.c_str());
    s.WriteU8(m_quickSlot);
}

void CPwdItem::LoadCommon(CPwdStream& s) {
    m_flags = s.ReadU16();
    LoadText(s, m_name);
    LoadText(s, m_comment);
    m_quickSlot = s.ReadU8();
}

void CPwdItem::LoadText(CPwdStream& s, qk::EntryText& field) {
    const std::string_view text = s.ReadTextView();
    if (m_arena)
        field.Refer(m_arena->CopyText(text));
    else
        field = text;
}

std::unique_ptr<CPwdItem> CPwdItem::Duplicate() const {
    auto copy = CreatePwdEntry(m_kind);
    // The copy is null when the kind is none of the four that CreatePwdEntry knows, and null is
    // then returned.
    if (copy) copy->CopyFrom(*this);
    return copy;
}

std::string CPwdItem::CommentSummary(size_t maxLength) const { return qk::SummarizeComment(m_comment, maxLength); }

namespace {
template <class T>
std::unique_ptr<CPwdItem> Create(const std::shared_ptr<qk::EntryArena>& arena) {
    // Only this branch sets the entry's arena; an entry from make_unique keeps a null one, which
    // is how operator delete knows to free its memory.
    if (arena) return CPwdItem::CreateIn<T>(arena);
    return std::make_unique<T>();
}
}  // namespace

std::unique_ptr<CPwdItem> CreatePwdEntry(uint32_t kind, const std::shared_ptr<qk::EntryArena>& arena) {
    std::unique_ptr<CPwdItem> entry;
    switch (kind) {
    case qk::kKindApp:
        entry = Create<CPwdAppItem>(arena);
        break;
    case qk::kKindWeb:
        entry = Create<CPwdWebItem>(arena);
        break;
    case qk::kKindNote:
        entry = Create<CPwdNoteItem>(arena);
        break;
    case qk::kKindRecent:
        entry = Create<CPwdRecentItem>(arena);
        break;
    default:
        return nullptr;
    }
    // Both ways of creation leave the id at 0, so it is assigned here once for all kinds; an
    // unknown kind has returned before using up an id.
    entry->SetId(qk::NewObjectId());
    return entry;
}

}  // namespace qk
