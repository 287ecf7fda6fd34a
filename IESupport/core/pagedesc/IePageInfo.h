#pragma once
// CIePageInfo: the stored picture of a login page (address, title, submit
// choice and the ordered form elements), and its stream block.

#include <memory>
#include <string>
#include <vector>

#include "pagedesc/IeElementDesc.h"

namespace qk {

class CPwdStream;

class CIePageInfo {
public:
    CIePageInfo();
    virtual ~CIePageInfo();
    CIePageInfo(const CIePageInfo&) = delete;
    CIePageInfo& operator=(const CIePageInfo&) = delete;

    // Frees the texts and all elements.
    void DestroyData();
    // Replaces this page's data (elements included) by source's address,
    // title and submit choice; no elements are copied.
    void CopyBasicData(const CIePageInfo& source);
    // CopyBasicData, then a copy of every element of source, in order.
    void CopyData(const CIePageInfo& source);
    std::unique_ptr<CIePageInfo> Clone() const;

    // Appends an element (ownership passes); answers the new count.
    int AddElement(std::unique_ptr<CIeElementDesc> element);
    // The element, or nullptr when index is not below the count.
    CIeElementDesc* GetElement(int index);
    const CIeElementDesc* GetElement(int index) const;
    int ElementCount() const { return static_cast<int>(m_elements.size()); }
    const std::vector<std::unique_ptr<CIeElementDesc>>& Elements() const { return m_elements; }
    // Destroys every element of the type; the others keep their order.
    void RemoveTypes(int type);
    // Destroys the elements past the first `count`.
    void KeepFirstElements(size_t count) {
        if (m_elements.size() > count) m_elements.resize(count);
    }

    // `version` is the bit set of IeElemTypes.h (the database passes 2). The
    // elements are read only from a stream whose header version is at least 2.
    void StoreToStream(CPwdStream& s, int version) const;
    void LoadFromStream(CPwdStream& s, int version);

    const std::string& Address() const { return m_address; }
    void SetAddress(std::string address) { m_address = std::move(address); }
    const std::string& Title() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }
    // Empty = do not submit; "\r\n" = press Enter; else the identifier of the button to click.
    const std::string& Submit() const { return m_submit; }
    void SetSubmit(std::string submit) { m_submit = std::move(submit); }
    // 1 when the page had finished loading when it was read; run-time only.
    int PageComplete() const { return m_pageComplete; }
    void SetPageComplete(int complete) { m_pageComplete = complete; }

private:
    std::string m_address;
    std::string m_title;
    std::string m_submit;
    int m_pageComplete = 0;
    std::vector<std::unique_ptr<CIeElementDesc>> m_elements;
};

// The first element of the type in list order, or nullptr (also for no page).
// The first type-1 and type-2 elements hold a web entry's user name and password.
CIeElementDesc* IEGetFirstItemByType(CIePageInfo* page, int type);
const CIeElementDesc* IEGetFirstItemByType(const CIePageInfo* page, int type);
// The first element whose identifier equals id (case-sensitive), or nullptr.
CIeElementDesc* IEGetItemById(CIePageInfo* page, const std::string& id);
const CIeElementDesc* IEGetItemById(const CIePageInfo* page, const std::string& id);

}  // namespace qk
