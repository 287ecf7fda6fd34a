// The command tables and the router: who owns a number, what a disabled
// command does, ranges, and which shortcut a command shows.

#include <gtest/gtest.h>

#include "common/CommandTable.h"

namespace qk {
namespace {

TEST(CommandTable, RunsOnlyEnabledCommandsAndSaysWhetherTheyDidTheirWork) {
    // The table's rule for 10 captures this flag by reference, so flipping it between two Run
    // calls changes the outcome without registering the command again.
    bool enabled = false;
    std::vector<uint32_t> ran;
    CCommandTable table;
    table
        .On(
            10, [&] { ran.push_back(10); }, [&] { return EnabledIf(enabled); })
        .On(11, [] { return false; })
        .OnRange(20, 29, [&](uint32_t id) { ran.push_back(id); });

    // Run has three answers: no value when no entry holds the number, false when it is held but
    // disabled or its handler returned false, true otherwise. A handler returning nothing counts
    // as success.
    EXPECT_EQ(table.Run(10), std::optional<bool>(false)) << "disabled: held, not run";
    enabled = true;
    EXPECT_EQ(table.Run(10), std::optional<bool>(true));
    EXPECT_EQ(table.Run(11), std::optional<bool>(false)) << "ran and failed";
    EXPECT_EQ(table.Run(25), std::optional<bool>(true));
    EXPECT_EQ(table.Run(30), std::nullopt);
    // 10 was run twice but stands here once, because the disabled call never reached the handler;
    // 25 shows that a range handler gets the actual number.
    EXPECT_EQ(ran, (std::vector<uint32_t>{10, 25}));
    EXPECT_TRUE(table.State(29)->enabled) << "no rule: always enabled";
    EXPECT_FALSE(table.State(19));
}

TEST(CommandRouter, TheFirstTableHoldingANumberOwnsItEvenWhenDisabled) {
    std::vector<std::string> ran;
    CCommandTable view, frame;
    view.On(
        1, [&] { ran.push_back("view"); }, [] { return EnabledIf(false); }, "F3");
    frame
        .On(
            1, [&] { ran.push_back("frame"); }, nullptr, "Ctrl+F")
        .On(
            2, [&] { ran.push_back("frame"); }, [] { return CheckedIf(true); }, "Ctrl+S")
        .OnRange(
            3, 9, [] {}, nullptr, "Ctrl+R");
    // Slot order is precedence, and an empty slot is skipped until SetTable fills it.
    CCommandRouter router({nullptr, &frame});

    EXPECT_TRUE(router.Execute(1));
    router.SetTable(0, &view);
    // True means some table holds the number, not that a handler ran: view now owns 1 and is
    // disabled, so nothing is added to `ran`.
    EXPECT_TRUE(router.Execute(1));
    EXPECT_FALSE(router.Execute(10));
    EXPECT_EQ(ran, (std::vector<std::string>{"frame"})) << "the disabled view command hides the frame's";
    EXPECT_FALSE(router.State(1)->enabled);
    EXPECT_TRUE(router.State(2)->checked && router.State(2)->checkable);
    EXPECT_EQ(router.Shortcut(1), "F3");
    using Keys = std::vector<std::pair<uint32_t, std::string>>;
    EXPECT_EQ(router.Shortcuts(), (Keys{{1, "F3"}, {2, "Ctrl+S"}})) << "no hidden key, no key for a range";
}

}  // namespace
}  // namespace qk
