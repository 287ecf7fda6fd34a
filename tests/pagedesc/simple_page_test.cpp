// The simple page: made from a user name and a password, recognised by its
// web mode and elements, and its values read back whatever their order.

#include <gtest/gtest.h>

#include "page_fixtures.h"
#include "pagedesc/SimplePage.h"

namespace qk {

namespace {

using namespace ie;

std::unique_ptr<CIePageInfo> PageOf(std::vector<std::unique_ptr<CIeElementDesc>> elements) {
    auto page = std::make_unique<CIePageInfo>();
    for (auto& e : elements) page->AddElement(std::move(e));
    return page;
}

TEST(SimplePage, MadeFromTheValuesThatAreNotEmpty) {
    struct Case {
        const char* label;
        std::string user, password;
        std::vector<std::string> ids;
    } cases[] = {
        {"both", "ann", "pw", {"Itxt__T", "Ipwd__P"}},
        {"user name only", "ann", "", {"Itxt__T"}},
        {"password only", "", "pw", {"Ipwd__P"}},
        {"neither", "", "", {}},
    };
    for (const Case& c : cases) {
        auto page = IeMakeSimplePage(c.user, qk::SecureBuffer(c.password));
        ASSERT_EQ(page->ElementCount(), int(c.ids.size())) << c.label;
        for (size_t i = 0; i < c.ids.size(); ++i) EXPECT_EQ(page->GetElement(int(i))->Id(), c.ids[i]) << c.label;
        EXPECT_TRUE(page->Address().empty() && page->Title().empty() && page->Submit().empty()) << c.label;
        EXPECT_EQ(IeIsSimplePage(page.get(), kSimplePageWebMode), !c.ids.empty()) << c.label;
        qk::SecureBuffer user, password;
        ASSERT_TRUE(IeSimplePageValues(page.get(), kSimplePageWebMode, user, password)) << c.label;
        EXPECT_EQ(user.view(), c.user) << c.label;
        EXPECT_EQ(password.view(), c.password) << c.label;
    }
}

TEST(SimplePage, RecognisedByModeAndElements) {
    auto reversed = [] {
        std::vector<std::unique_ptr<CIeElementDesc>> v;
        v.push_back(TextElement(kElPassword, "_P", "pw"));
        v.push_back(TextElement(kElText, "_T", "ann"));
        return PageOf(std::move(v));
    };
    auto withCheckBox = [&] {
        auto page = reversed();
        page->AddElement(std::make_unique<CIeElementDesc>(kElCheckBox, "keep"));
        return page;
    };
    auto twoTexts = [&] {
        auto page = reversed();
        page->AddElement(TextElement(kElText, "other", "x"));
        return page;
    };
    struct Case {
        const char* label;
        std::unique_ptr<CIePageInfo> page;
        int mode;
        bool simple, yields;
    } cases[] = {
        {"password before user name", reversed(), 4, true, true},
        {"another web mode", reversed(), 3, false, false},
        {"with a check box", withCheckBox(), 4, false, true},
        {"two text fields", twoTexts(), 4, false, true},
        {"no elements", PageOf({}), 4, false, true},
        {"no page", nullptr, 4, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IeIsSimplePage(c.page.get(), c.mode), c.simple) << c.label;
        qk::SecureBuffer user("kept"), password("kept");
        EXPECT_EQ(IeSimplePageValues(c.page.get(), c.mode, user, password), c.yields) << c.label;
        if (!c.yields) {
            EXPECT_EQ(user.view(), "kept") << c.label;
        }
        if (c.yields && c.page->ElementCount()) {
            EXPECT_EQ(user.view(), "ann") << c.label;
            EXPECT_EQ(password.view(), "pw") << c.label;
        }
    }
}

}  // namespace

}  // namespace qk
