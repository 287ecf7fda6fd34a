#pragma once
// The value of a radio button, or after packing of a whole radio group.
// A single button uses value and checked; a group uses the group values and
// the selected index.

#include <memory>
#include <string>
#include <vector>

namespace qk {

class CPwdStream;

class CIeElemRadioDesc {
public:
    CIeElemRadioDesc() = default;
    virtual ~CIeElemRadioDesc() = default;
    CIeElemRadioDesc(const CIeElemRadioDesc&) = delete;
    CIeElemRadioDesc& operator=(const CIeElemRadioDesc&) = delete;

    // Makes this a deep copy of source (value, checked, selected index, group values).
    void CopyData(const CIeElemRadioDesc& source);
    std::unique_ptr<CIeElemRadioDesc> Clone() const;

    void StoreToStream(CPwdStream& s, int version) const;
    void LoadFromStream(CPwdStream& s, int version);

    const std::string& Value() const { return m_value; }
    void SetValue(std::string value) { m_value = std::move(value); }
    int Checked() const { return m_checked; }
    void SetChecked(int checked) { m_checked = checked ? 1 : 0; }

    bool IsGroup() const { return m_isGroup; }
    // Starts a new, empty value list (replacing any list).
    void NewGroup();
    // Drops the value list: the description is a single button again.
    void DropGroup();
    // Appends a value (starting the list when there is none); answers its index.
    int AddGroupValue(std::string value);
    const std::vector<std::string>& GroupValues() const { return m_groupValues; }
    // Index into the group values of the checked button; outside the list = none checked.
    int SelIndex() const { return m_selIndex; }
    void SetSelIndex(int index) { m_selIndex = index; }

private:
    std::string m_value;
    int m_checked = 0;
    bool m_isGroup = false;
    std::vector<std::string> m_groupValues;
    int m_selIndex = 0;
};

}  // namespace qk
