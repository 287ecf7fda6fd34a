#pragma once
// CIeElementDesc: one form element of a stored page: type, name, identifier
// and value. The identifier ("<tag>_<name>") is the element's identity between
// capture and filling; it is never stored, only rebuilt.
//
// The value of text and password inputs is a user name or a password, so it
// lives in wiping memory and is never traced.

#include <memory>
#include <string>
#include <string_view>

#include "common/secure_buffer.h"
#include "pagedesc/IeElemRadioDesc.h"
#include "pagedesc/IeElemSelDesc.h"
#include "pagedesc/IeElemTypes.h"

namespace qk {

class CPwdStream;

class CIeElementDesc {
public:
    CIeElementDesc() = default;
    explicit CIeElementDesc(int type, std::string name = {});
    virtual ~CIeElementDesc() = default;
    CIeElementDesc(const CIeElementDesc&) = delete;
    CIeElementDesc& operator=(const CIeElementDesc&) = delete;

    // Frees name, identifier and value; every field becomes 0 or empty.
    void DestroyData();
    // Makes this a copy of source: type, name, identifier, unmatched flag and
    // the value of the type; match count and position start at 0.
    void CopyData(const CIeElementDesc& source);
    std::unique_ptr<CIeElementDesc> Clone() const;
    // Takes over the value of an element of the same type; false when source
    // is missing, of another type, or its value does not fit (see the .cpp).
    bool SetValue(const CIeElementDesc* source);
    // Identifier = tag "_" name, and "_" suffix when a suffix is given.
    void MakeElementId(std::string_view suffix = {});

    void StoreToStream(CPwdStream& s, int version) const;
    void LoadFromStream(CPwdStream& s, int version);

    int Type() const { return m_type; }
    void SetType(int type) { m_type = type; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // The identifier, "" when none was made.
    const std::string& Id() const { return m_id; }

    // Value of types 1 and 2.
    const qk::SecureBuffer& Text() const { return m_text; }
    void SetText(std::string_view text) { m_text.assign(text.data(), text.size()); }
    void SetText(const qk::SecureBuffer& text) { m_text = text; }
    // Value of type 3.
    int Checked() const { return m_checked; }
    void SetChecked(int checked) { m_checked = checked ? 1 : 0; }
    // Value of type 4 (and 5 while a page is read).
    CIeElemRadioDesc* Radio() { return m_radio.get(); }
    const CIeElemRadioDesc* Radio() const { return m_radio.get(); }
    void SetRadio(std::unique_ptr<CIeElemRadioDesc> radio) { m_radio = std::move(radio); }
    // Value of type 9.
    CIeElemSelDesc* Sel() { return m_sel.get(); }
    const CIeElemSelDesc* Sel() const { return m_sel.get(); }
    void SetSel(std::unique_ptr<CIeElemSelDesc> sel) { m_sel = std::move(sel); }

    // Run-time state of a fill and of the property dialog; never stored.
    int MatchCount() const { return m_matchCount; }
    void SetMatchCount(int n) { m_matchCount = n; }
    int MatchPos() const { return m_matchPos; }
    void SetMatchPos(int pos) { m_matchPos = pos; }
    int Unmatched() const { return m_unmatched; }
    void SetUnmatched(int flag) { m_unmatched = flag; }

private:
    int m_type = 0;
    std::string m_name;
    std::string m_id;
    int m_matchCount = 0;
    int m_matchPos = 0;  // -1 = none, else the order number of the match
    int m_unmatched = 0;
    qk::SecureBuffer m_text;
    int m_checked = 0;
    std::unique_ptr<CIeElemRadioDesc> m_radio;
    std::unique_ptr<CIeElemSelDesc> m_sel;
};

}  // namespace qk
