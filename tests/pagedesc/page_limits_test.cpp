// How a text read from a page is cut to what a stored page keeps: never
// inside a UTF-8 character.

#include <gtest/gtest.h>

#include <string>

#include "pagedesc/IePageInfo.h"
#include "pagedesc/PageLimits.h"

namespace qk {
namespace {

std::string Repeat(const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(PageLimits, TextsAreCutOnACharacterBoundary) {
    struct Case {
        const char* name;
        std::string text;
        size_t kept;
    };
    const Case cases[] = {
        {"fits", std::string(65535, 'a'), 65535},
        {"one byte over", std::string(65536, 'a'), 65535},
        {"empty", "", 0},
        {"two-byte characters", Repeat("\xC3\xA9", 40000), 65534},           // é
        {"three-byte characters", Repeat("\xE2\x82\xAC", 30000), 65535},     // €, 21,845 whole
        {"four-byte characters", Repeat("\xF0\x9F\x94\x91", 20000), 65532},  // 🔑
        {"a character across the limit", std::string(65534, 'a') + "\xE2\x82\xAC", 65534},
        {"a character ending at the limit", std::string(65532, 'a') + "\xE2\x82\xAC" + "b", 65535},
    };
    for (const Case& c : cases) {
        bool cut = false;
        const std::string kept = qk::FitText(c.text, cut);
        EXPECT_EQ(kept.size(), c.kept) << c.name;
        EXPECT_EQ(cut, c.kept < c.text.size()) << c.name;
        EXPECT_EQ(c.text.compare(0, kept.size(), kept), 0) << c.name;
    }
}

TEST(PageLimits, ElementsPastTheCountAreDropped) {
    for (size_t count : {size_t(65535), size_t(65536), size_t(70000)}) {
        CIePageInfo page;
        for (size_t i = 0; i < count; ++i)
            page.AddElement(std::make_unique<CIeElementDesc>(ie::kElButton, std::to_string(i)));
        bool cut = false;
        qk::FitElementCount(page, cut);
        EXPECT_EQ(page.ElementCount(), 65535) << count;
        EXPECT_EQ(page.GetElement(65534)->Name(), "65534") << count;
        EXPECT_EQ(cut, count > 65535) << count;
    }
}

}  // namespace
}  // namespace qk
