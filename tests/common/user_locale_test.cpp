#include <gtest/gtest.h>

#include <cstdlib>
#include <locale>

#include "common/user_locale.h"

namespace {

// Each case names the environment's locale and the global locale expected after.
TEST(UserLocale, FollowsTheEnvironmentAndFallsBackToClassic) {
    struct Case {
        const char* lcAll;
        const char* expectedName;
    } const cases[] = {
        {"C.UTF-8", "C.UTF-8"},
        {"xx_YY.no-such-charset", "C"},  // unknown: classic, no exception
        {"C", "C"},
    };
    for (const Case& c : cases) {
        ::setenv("LC_ALL", c.lcAll, 1);
        EXPECT_NO_THROW(qk::UseUserLocale()) << c.lcAll;
        EXPECT_EQ(std::locale().name(), c.expectedName) << c.lcAll;
    }
    std::locale::global(std::locale::classic());
}

}  // namespace
