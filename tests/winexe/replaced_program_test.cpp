/*
 * Checks that the " (deleted)" mark Linux appends to the link of a removed executable is taken
 * off, with the file lookup passed in as a function so no real files are needed.
 */
#include <gtest/gtest.h>

#include "ReplacedProgram.h"

namespace {

using qk::winexe::WithoutDeletedSuffix;

TEST(ReplacedProgram, DeletedSuffixGoesUnlessAFileHasThatName) {
    const auto none = [](const std::string&) { return false; };
    const auto all = [](const std::string&) { return true; };
    struct Case {
        const char* link;
        bool fileWithSuffixExists;
        const char* path;
    };
    // One suffix goes at most, and not when nothing would remain or its leading space is missing.
    const Case cases[] = {
        {"/usr/bin/mutt (deleted)", false, "/usr/bin/mutt"},
        {"/usr/bin/mutt", false, "/usr/bin/mutt"},
        {"/opt/odd (deleted)", true, "/opt/odd (deleted)"},  // a real file of that name
        {"/usr/bin/a (deleted) (deleted)", false, "/usr/bin/a (deleted)"},
        {" (deleted)", false, " (deleted)"},
        {"/usr/bin/x(deleted)", false, "/usr/bin/x(deleted)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithoutDeletedSuffix(c.link, c.fileWithSuffixExists ? all : none), c.path) << c.link;
}

}  // namespace
