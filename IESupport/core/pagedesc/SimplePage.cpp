/*
 * Builds and recognises a page with at most a user name and a password, to be filled by position.
 * The builder leaves out empty values, so reading them back must cope with a missing element.
 */
#include "pagedesc/SimplePage.h"

namespace qk::ie {

std::unique_ptr<CIePageInfo> IeMakeSimplePage(std::string_view userName, const qk::SecureBuffer& password) {
    auto page = std::make_unique<CIePageInfo>();
    if (!userName.empty()) {
        auto user = std::make_unique<CIeElementDesc>(kElText, "_T");
        user->SetText(userName);
        // Constructing the element does not make an identifier; here it becomes "Itxt__T", the
        // tag, the separator and the name.
        user->MakeElementId();
        page->AddElement(std::move(user));
    }
    if (!password.empty()) {
        auto pass = std::make_unique<CIeElementDesc>(kElPassword, "_P");
        pass->SetText(password);
        pass->MakeElementId();
        page->AddElement(std::move(pass));
    }
    // When both values are empty the page has no elements, and IeIsSimplePage answers false for
    // it.
    return page;
}

bool IeIsSimplePage(const CIePageInfo* page, int webMode) {
    if (!page || webMode != kSimplePageWebMode || page->ElementCount() == 0) return false;
    int texts = 0, passwords = 0;
    for (const auto& element : page->Elements()) {
        if (element->Type() == kElText)
            ++texts;
        else if (element->Type() == kElPassword)
            ++passwords;
        else
            return false;
    }
    return texts <= 1 && passwords <= 1;
}

bool IeSimplePageValues(const CIePageInfo* page, int webMode, qk::SecureBuffer& userName, qk::SecureBuffer& password) {
    if (!page || webMode != kSimplePageWebMode) return false;
    const CIeElementDesc* user = IEGetFirstItemByType(page, kElText);
    const CIeElementDesc* pass = IEGetFirstItemByType(page, kElPassword);
    // A missing element clears the output, so no value from an earlier call remains.
    userName = user ? user->Text() : qk::SecureBuffer();
    password = pass ? pass->Text() : qk::SecureBuffer();
    return true;
}

}  // namespace qk::ie
