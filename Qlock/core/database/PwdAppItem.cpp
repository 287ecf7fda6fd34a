#include "database/PwdAppItem.h"

#include <algorithm>
#include <cstring>

#include "stream/PwdStream.h"

namespace qk {

CPwdAppItem::CPwdAppItem() : CPwdItem(qk::kKindApp) {}

// The password holder wipes its buffer and its read copy.
CPwdAppItem::~CPwdAppItem() = default;

void CPwdAppItem::CopyFrom(const CPwdItem& source) {
    CPwdItem::CopyFrom(source);
    const auto* app = dynamic_cast<const CPwdAppItem*>(&source);
    if (!app || app == this) return;
    m_matchFlags = app->m_matchFlags;
    m_pair = app->m_pair;
    m_programPath = app->m_programPath;
    m_windowTitle = app->m_windowTitle;
    m_inputPath = app->m_inputPath;
    m_userName = app->m_userName;
    m_keySequence = app->m_keySequence;
    SetPassword(app->m_password.Value(), true);
}

bool CPwdAppItem::SetPassword(const char* text, bool force) {
    if (HasFlag(qk::kEntryPwdProtected) && !force) return false;
    m_password.Set(text);
    return true;
}

void CPwdAppItem::Save(CPwdStream& s, int) const {
    SaveCommon(s);
    s.WriteText(m_userName.c_str());
    s.WriteText(m_keySequence.c_str());
    s.WriteU16(m_matchFlags);
    if (IsPairForm()) {
        s.WriteU32(m_pair.first);
        s.WriteU32(m_pair.second);
    } else {
        s.WriteText(m_programPath.c_str());
        s.WriteText(m_windowTitle.c_str());
        s.WriteText(m_inputPath.c_str());
    }
    s.WriteText(m_password.Value().c_str());
}

void CPwdAppItem::Load(CPwdStream& s, int) {
    LoadCommon(s);
    LoadText(s, m_userName);
    LoadText(s, m_keySequence);
    m_matchFlags = s.ReadU16();
    if (IsPairForm()) {
        // The pair is read only when all 8 bytes are there.
        if (s.Remaining() >= 8) {
            m_pair.first = s.ReadU32();
            m_pair.second = s.ReadU32();
        }
    } else {
        LoadText(s, m_programPath);
        LoadText(s, m_windowTitle);
        LoadText(s, m_inputPath);
    }
    // Forced (the flags just read may protect the entry), and straight from
    // the stream into the wiping buffer. The stored text is taken up to its
    // first zero byte, like every set.
    m_password.Set(s.ReadTextView());
}

std::vector<uint8_t> CPwdAppItem::TargetBlock() const {
    std::vector<uint8_t> block;
    if (IsPairForm()) {
        block.push_back(0);
        for (uint32_t v : {m_pair.first, m_pair.second})
            for (int shift = 0; shift < 32; shift += 8) block.push_back(uint8_t(v >> shift));
        return block;
    }
    block.push_back(1);
    for (const qk::EntryText* text : {&m_programPath, &m_windowTitle, &m_inputPath}) {
        // Up to the first zero byte, as the block's terminators require.
        block.insert(block.end(), text->begin(), text->begin() + std::strlen(text->c_str()));
        block.push_back(0);
    }
    block.push_back(0);
    return block;
}

void CPwdAppItem::SetTargetBlock(std::span<const uint8_t> block) {
    if (block.empty()) return;
    if (block[0] == 0) {
        m_matchFlags |= kMatchPairForm;
        uint32_t v[2] = {0, 0};
        for (size_t i = 0; i < 8 && 1 + i < block.size(); ++i) v[i / 4] |= uint32_t(block[1 + i]) << (8 * (i % 4));
        m_pair = {v[0], v[1]};
        return;
    }
    m_matchFlags &= uint16_t(~kMatchPairForm);
    size_t pos = 1;
    for (qk::EntryText* text : {&m_programPath, &m_windowTitle, &m_inputPath}) {
        pos = std::min(pos, block.size());
        size_t end = pos;
        while (end < block.size() && block[end] != 0) ++end;
        text->Assign(std::string_view(reinterpret_cast<const char*>(block.data()) + pos, end - pos));
        pos = end + 1;
    }
}

}  // namespace qk
