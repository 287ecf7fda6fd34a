#pragma once
// The value of a selection list: its options and the selected index.

#include <memory>
#include <string>
#include <vector>

namespace qk {

class CPwdStream;

// One option of a selection list.
struct CIeSelOptItem {
    std::string text;   // the visible option text
    std::string value;  // the option's value attribute
    int index = 0;      // the option's index on the page
};

class CIeElemSelDesc {
public:
    CIeElemSelDesc() = default;
    virtual ~CIeElemSelDesc() = default;
    CIeElemSelDesc(const CIeElemSelDesc&) = delete;
    CIeElemSelDesc& operator=(const CIeElemSelDesc&) = delete;

    // Appends an option (ownership passes); answers the new number of options.
    int AddItem(std::unique_ptr<CIeSelOptItem> item);
    // The option, or nullptr when index is not below the number of options.
    const CIeSelOptItem* GetItem(int index) const;
    int ItemCount() const { return static_cast<int>(m_items.size()); }

    // Makes this a deep copy of source (selected index, option count, options).
    void CopyData(const CIeElemSelDesc& source);
    std::unique_ptr<CIeElemSelDesc> Clone() const;

    void StoreToStream(CPwdStream& s, int version) const;
    void LoadFromStream(CPwdStream& s, int version);

    int SelIndex() const { return m_selIndex; }
    void SetSelIndex(int index) { m_selIndex = index; }
    // The list's length as the page reported it; run-time only.
    int PageOptCount() const { return m_pageOptCount; }
    void SetPageOptCount(int count) { m_pageOptCount = count; }

private:
    int m_selIndex = 0;  // -1 = nothing selected
    int m_pageOptCount = 0;
    std::vector<std::unique_ptr<CIeSelOptItem>> m_items;
};

}  // namespace qk
