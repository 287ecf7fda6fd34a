/*
 * Holds one form element whose type code decides which value field counts: text, check state,
 * radio data or selection data. Copying, taking over a value, storing and loading each switch on
 * that code, so a new type with a value needs a case in all four. Copy and load first reset the
 * object, so nothing of an earlier type stays behind. The identifier is derived from type and name
 * and must be made again after either changes.
 */
#include "pagedesc/IeElementDesc.h"

#include "stream/PwdStream.h"
#include "supportlog/IeSuppLog.h"

namespace qk {

CIeElementDesc::CIeElementDesc(int type, std::string name) : m_type(type), m_name(std::move(name)) {}

void CIeElementDesc::DestroyData() {
    IE_TRACE("CIeElementDesc::DestroyData");
    m_type = 0;
    m_name.clear();
    m_id.clear();
    m_matchCount = 0;
    m_matchPos = 0;
    m_unmatched = 0;
    m_text.clear();
    m_checked = 0;
    m_radio.reset();
    m_sel.reset();
}

void CIeElementDesc::CopyData(const CIeElementDesc& source) {
    IE_TRACE("CIeElementDesc::CopyData");
    if (&source == this) return;  // destroying first would lose the data
    DestroyData();
    m_type = source.m_type;
    m_name = source.m_name;
    m_id = source.m_id;
    m_unmatched = source.m_unmatched;
    // The value of the source's type is copied and no other; a type 5 element therefore loses its
    // radio data in a copy.
    switch (m_type) {
    case ie::kElText:
    case ie::kElPassword:
        m_text = source.m_text;
        break;
    case ie::kElCheckBox:
        m_checked = source.m_checked;
        break;
    case ie::kElRadio:
        if (source.m_radio) m_radio = source.m_radio->Clone();
        break;
    case ie::kElSelect:
        if (source.m_sel) m_sel = source.m_sel->Clone();
        break;
    default:
        break;  // the other types hold no value
    }
}

std::unique_ptr<CIeElementDesc> CIeElementDesc::Clone() const {
    auto copy = std::make_unique<CIeElementDesc>();
    copy->CopyData(*this);
    return copy;
}

// Both elements must already have the same type. A refused value leaves this element as it was,
// and types without a value answer true with nothing changed.
bool CIeElementDesc::SetValue(const CIeElementDesc* source) {
    IE_TRACE("CIeElementDesc::SetValue <%08x>", IeLogPtr(source));
    if (!source || source->m_type != m_type) return false;
    switch (m_type) {
    case ie::kElText:
    case ie::kElPassword:
        if (source != this) m_text = source->m_text;
        return true;
    case ie::kElCheckBox:
        m_checked = source->m_checked;
        return true;
    case ie::kElRadio:
        if (!m_radio || !source->m_radio) return false;
        // The index is taken over without comparing the two group lists.
        m_radio->SetSelIndex(source->m_radio->SelIndex());
        return true;
    case ie::kElSelect: {
        if (!m_sel || !source->m_sel) return false;
        // Only an index the live list can show is taken over.
        const int index = source->m_sel->SelIndex();
        // With a page count of 3, index 2 is accepted and 3 refused; -1 passes, so "nothing
        // selected" carries over. A loaded list has a page count of 0 until one is set, and
        // refuses 0 and above.
        if (index >= m_sel->PageOptCount()) return false;
        m_sel->SetSelIndex(index);
        return true;
    }
    default:
        return true;
    }
}

// Type 1 with name "user" gives "Itxt_user", and with suffix "2" it gives "Itxt_user_2". Changing
// the type or name later does not update the result.
void CIeElementDesc::MakeElementId(std::string_view suffix) {
    m_id = ie::ElemTypeTag(m_type);
    m_id += '_';
    m_id += m_name;
    if (!suffix.empty()) {
        m_id += '_';
        m_id += suffix;
    }
    IE_TRACE("CIeElementDesc::MakeElementId <%s>", m_id.c_str());
}

void CIeElementDesc::StoreToStream(CPwdStream& s, int version) const {
    IE_TRACE("CIeElementDesc::StoreToStream");
    s.WriteU16(static_cast<uint16_t>(m_type));
    s.WriteText(m_name);
    switch (m_type) {
    case ie::kElText:
    case ie::kElPassword:
        s.WriteText(m_text.c_str());
        break;
    case ie::kElCheckBox:
        s.WriteU8(m_checked ? 1 : 0);
        break;
    case ie::kElRadio:
        // This byte tells the loader whether a radio block follows; without it a missing object
        // could not be told from the next element's data.
        s.WriteU8(m_radio ? 1 : 0);
        if (m_radio) m_radio->StoreToStream(s, version);
        break;
    case ie::kElSelect:
        s.WriteU8(m_sel ? 1 : 0);
        if (m_sel) m_sel->StoreToStream(s, version);
        break;
    default:
        break;  // the other types end after the name
    }
}

// The block carries no length, so the reads must mirror StoreToStream field by field; one read too
// many or too few would shift all the elements after it.
void CIeElementDesc::LoadFromStream(CPwdStream& s, int version) {
    IE_TRACE("CIeElementDesc::LoadFromStream");
    DestroyData();
    m_type = s.ReadU16();
    m_name = s.ReadText();
    switch (m_type) {
    case ie::kElText:
    case ie::kElPassword:
        m_text = s.ReadSecretText();
        break;
    case ie::kElCheckBox:
        m_checked = s.ReadU8();
        break;
    case ie::kElRadio:
        if (s.ReadU8() == 1) {
            m_radio = std::make_unique<CIeElemRadioDesc>();
            m_radio->LoadFromStream(s, version);
        }
        break;
    case ie::kElSelect:
        if (s.ReadU8() == 1) {
            m_sel = std::make_unique<CIeElemSelDesc>();
            m_sel->LoadFromStream(s, version);
        }
        break;
    default:
        break;
    }
    // The identifier is not in the stream and can be built only now that type and name are known.
    MakeElementId();
}

}  // namespace qk
