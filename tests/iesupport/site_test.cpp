// The site of an address: scheme and host without case; addresses without an
// authority are sites of their own.

#include <gtest/gtest.h>

#include "iesupport/IeSite.h"

namespace qk {

namespace {

TEST(IeSite, SameSchemeAndHostIgnoringCasePortPathAndUser) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"http://127.0.0.1:8080/login", "http://127.0.0.1:9090/frame?x=1", true},
        {"HTTP://Example.COM/a", "http://example.com/b#c", true},
        {"https://user:pw@bank.example/", "https://bank.example/login", true},
        {"http://[::1]:80/", "http://[::1]:81/x", true},
        {"http://127.0.0.1/", "http://localhost/", false},
        {"http://bank.example/", "https://bank.example/", false},
        {"http://bank.example/", "http://evil.example/?bank.example", false},
        {"http://bank.example.evil.example/", "http://bank.example/", false},
        {"http://a.example/", "about:blank", false},
        {"about:blank", "about:blank", false},
        {"data:text/html,x", "data:text/html,x", false},
        {"", "", false},
        {"file:///a.html", "file:///b.html", true},
    };
    // Both orders are asked, so an answer that depends on argument order fails.
    for (const Case& c : cases) {
        EXPECT_EQ(ie::IeSameSite(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(ie::IeSameSite(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
    // Port and path are dropped, the rest comes back in lower case.
    EXPECT_EQ(ie::IeSiteOf("HTTP://Host.Example:81/p"), "http://host.example");
}

}  // namespace

}  // namespace qk
