// Resource texts with printf places, filled without printf.

#include <gtest/gtest.h>

#include "common/fill_arguments.h"

namespace qk {
namespace {

TEST(FillArguments, PlacesTakeTheArgumentsInOrderAndNothingElseHappens) {
    // Each row pairs a text with its arguments. Flags, width and length modifiers are dropped
    // without padding, so "%08lx" with "ff" gives just "ff". "%%" uses up no argument, inserted
    // text is not scanned again for places, and a place without an argument or with an unsupported
    // conversion stays as written.
    const struct {
        const char* name;
        std::string_view text;
        // The backing arrays live as long as `cases`, so the loop may read them.
        std::initializer_list<std::string_view> arguments;
        std::string_view expected;
    } cases[] = {
        {"counts",
         "Entries: %u of %u, file size: %u bytes",
         {"3", "7", "1024"},
         "Entries: 3 of 7, file size: 1024 bytes"},
        {"text and number",
         "Internal error in module %s at location %d.",
         {"store", "12"},
         "Internal error in module store at location 12."},
        {"width and length", "%-5lu|%08lx", {"1", "ff"}, "1|ff"},
        {"percent sign", "100%% of %s", {"it"}, "100% of it"},
        {"argument holding a place", "%s and %s", {"%s%n", "b"}, "%s%n and b"},
        {"too few arguments", "%s %s", {"a"}, "a %s"},
        {"conversions printf would misuse", "%n %p %f %", {"x"}, "%n %p %f %"},
    };
    for (const auto& c : cases) EXPECT_EQ(FillArguments(c.text, c.arguments), c.expected) << c.name;
}

}  // namespace
}  // namespace qk
