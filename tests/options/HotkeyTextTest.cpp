/*
 * Checks hot-key texts in both directions and the text COptions gives for a single send slot.
 * ParseHotkey turns a setting into three modifier flags and a key part, FormatHotkey joins such
 * parts in one fixed order, and SlotHotkeyText picks one key out of a range such as F1..F10 in
 * SendSeqHotkey.
 */
#include <gtest/gtest.h>

#include "OptionsFixture.h"
#include "options/HotkeyText.h"

namespace qk {

namespace {

// The flags in expected stand for Ctrl, Alt and Shift in that order, so "alt+z" expects false,
// true, false and the key in upper case, "Z".
struct ParseCase {
    const char* text;
    qk::HotkeyParts expected;
};

TEST(HotkeyText, ParseFindsModifiersAnywhereAndTakesTheLastPart) {
    const ParseCase cases[] = {
        {"alt+z", {false, true, false, "Z"}},
        {"F5", {false, false, false, "F5"}},
        {"Ctrl+Shift+F1..F10", {true, false, true, "F1..F10"}},
        {"Alt+1..9, 0", {false, true, false, "1..9, 0"}},
        {"shift+ctrl+alt+home", {true, true, true, "HOME"}},
        {"", {false, false, false, ""}},
        {"Ctrl+", {true, false, false, ""}},
        // substring tests: a key part that spells a modifier turns it on
        {"SHIFTLOCK", {false, false, true, "SHIFTLOCK"}},
    };
    for (const auto& c : cases) EXPECT_EQ(qk::ParseHotkey(c.text), c.expected) << c.text;
}

TEST(HotkeyText, FormatPutsModifiersInCtrlAltShiftOrder) {
    EXPECT_EQ(qk::FormatHotkey(true, true, true, "F1..F10"), "Ctrl+Alt+Shift+F1..F10");
    EXPECT_EQ(qk::FormatHotkey(false, true, false, "Z"), "Alt+Z");
    EXPECT_EQ(qk::FormatHotkey(true, false, true, "1..9, 0"), "Ctrl+Shift+1..9, 0");
    EXPECT_EQ(qk::FormatHotkey(false, false, false, "HOME"), "HOME");
}

struct SlotCase {
    const char* setting;
    uint32_t slot;
    const char* expected;
};

TEST(HotkeyText, SlotTextsOfBothKeySets) {
    // Slots count from 0, so slot 9 is the tenth key: F10 or the digit 0. Slot 10 and above, a
    // single key such as Ctrl+Q and an empty setting give an empty text.
    const SlotCase cases[] = {
        {"Ctrl+Shift+F1..F10", 0, "Ctrl+Shift+F1"},
        {"Ctrl+Shift+F1..F10", 9, "Ctrl+Shift+F10"},
        {"Alt+1..9, 0", 0, "Alt+1"},
        {"Alt+1..9, 0", 9, "Alt+0"},
        {"shift+alt+f1..f10", 4, "Alt+Shift+F5"},
        {"Ctrl+Shift+F1..F10", 10, ""},
        {"Alt+1..9, 0", 200, ""},
        {"Ctrl+Q", 0, ""},
        {"", 3, ""},
    };
    for (const auto& c : cases) {
        CMemorySettingsStore store;
        COptions options(store);
        options.SendSeqHotkey = c.setting;
        EXPECT_EQ(options.SlotHotkeyText(c.slot), c.expected) << c.setting << " slot " << c.slot;
    }
}

}  // namespace

}  // namespace qk
