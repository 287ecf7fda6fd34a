#pragma once
// CPwdWebItem (kind 512): a web login, filled into a page form. It owns at
// most one page description and a web mode that selects the fill actions.

#include <cstdint>
#include <memory>
#include <string>

#include "database/PwdItem.h"

namespace qk {

class CIePageInfo;

class CPwdWebItem : public CPwdItem {
public:
    CPwdWebItem();
    ~CPwdWebItem() override;

    void CopyFrom(const CPwdItem& source) override;
    void Save(CPwdStream& s, int version) const override;
    void Load(CPwdStream& s, int version) override;

    CIePageInfo* Page() { return m_page.get(); }
    const CIePageInfo* Page() const { return m_page.get(); }
    // Replaces (and destroys) the previous page.
    void SetPage(std::unique_ptr<CIePageInfo> page);
    std::unique_ptr<CIePageInfo> TakePage();

    // Values 1 to 4 select the fill action set.
    uint16_t WebMode() const { return m_webMode; }
    void SetWebMode(uint16_t mode) { m_webMode = mode; }

    // The page's address and title, "" without a page.
    std::string PageAddress() const;
    std::string PageTitle() const;
    // The value of the page's first text input (the user name), "" when none.
    std::string UserNameValue() const;

private:
    std::unique_ptr<CIePageInfo> m_page;
    uint16_t m_webMode = 0;
};

}  // namespace qk
