#include "database/PwdItem.h"

#include "database/ObjectIds.h"
#include "database/PwdAppItem.h"
#include "database/PwdNoteItem.h"
#include "database/PwdRecentItem.h"
#include "database/PwdWebItem.h"
#include "database/TextRules.h"
#include "stream/PwdStream.h"

CPwdItem::CPwdItem(uint32_t kind) : m_kind(kind) {}

CPwdItem::~CPwdItem() = default;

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
    s.WriteText(m_name);
    s.WriteText(m_comment);
    s.WriteU8(m_quickSlot);
}

void CPwdItem::LoadCommon(CPwdStream& s) {
    m_flags = s.ReadU16();
    m_name = s.ReadText();
    m_comment = s.ReadText();
    m_quickSlot = s.ReadU8();
}

std::unique_ptr<CPwdItem> CPwdItem::Duplicate() const {
    auto copy = CreatePwdEntry(m_kind);
    if (copy) copy->CopyFrom(*this);
    return copy;
}

std::string CPwdItem::CommentSummary(size_t maxLength) const { return qk::SummarizeComment(m_comment, maxLength); }

std::unique_ptr<CPwdItem> CreatePwdEntry(uint32_t kind) {
    std::unique_ptr<CPwdItem> entry;
    switch (kind) {
        case qk::kKindApp: entry = std::make_unique<CPwdAppItem>(); break;
        case qk::kKindWeb: entry = std::make_unique<CPwdWebItem>(); break;
        case qk::kKindNote: entry = std::make_unique<CPwdNoteItem>(); break;
        case qk::kKindRecent: entry = std::make_unique<CPwdRecentItem>(); break;
        default: return nullptr;
    }
    entry->SetId(qk::NewObjectId());
    return entry;
}
