/*
 * Checks the conversions between key codes, the names used in sequences and the names shown to the
 * user. Fixed cases pin the spelling, letter case and empty results. Two loops over the whole key
 * table then check that a name, internal or displayed, leads back to the code it came from.
 */
#include <gtest/gtest.h>

#include "keyseq/KeyNames.h"
#include "keyseq/KeyReader.h"
#include "keyseq/KeyTable.h"
#include "keyseq/VirtualKeys.h"

using namespace qk::keyseq;

namespace {

// The same code can be a character or a key: 0x24 is "$" as a character and "HOME" as a key. As a
// key, the table goes before the layout, so 0x20 gives "SPACE" and not a blank.
TEST(KeyName, CharacterTableOrLayout) {
    struct Case {
        uint32_t code;
        bool asCharacter;
        std::string name;
    };
    const Case cases[] = {
        {'a', true, "a"},
        {0x24, true, "$"},
        {0xE9, true, "\xC3\xA9"},
        {0x20, true, " "},
        {0x24, false, "HOME"},
        {0x09, true, "TAB"},  // below 0x20: never a character
        {0x20, false, "SPACE"},
        {qk::vk::kA, false, "A"},  // the layout's key cap
        {qk::vk::kOem1, false, ";"},
        {qk::vk::kNumpad0 + 7, false, "7"},
        {0x13, false, ""},  // Pause: no name, no character
        {qk::vk::kShift, false, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyName(c.code, c.asCharacter), c.name) << c.code;
}

TEST(KeyName, EveryTableNameReadsBackAsItsCode) {
    for (const auto& k : KeyTable()) {
        // Table names carry no brackets, so the text must be read as a whole; read as a prefix,
        // "F5" would give just "F".
        const KeyRead r = ReadKey(KeyName(k.code, false), true, false);
        // "TAB" and "_TAB" share nothing here; every table code has exactly one name.
        EXPECT_EQ(r.code, k.code) << k.name;
    }
}

// Only "<" is escaped, each one separately, so "<<" becomes "<<><<>" and ">" stays as it is.
TEST(EscapeText, EveryLessThan) {
    EXPECT_EQ(EscapeText("a<b<<c>"), "a<<>b<<><<>c>");
    EXPECT_EQ(EscapeText(""), "");
    EXPECT_EQ(EscapeText("plain"), "plain");
}

// Known names match in any letter case and unknown ones come back unchanged. With strip set, "<"
// and "<>" have nothing left inside and give an empty name.
TEST(DisplayName, PairsAndPassThrough) {
    struct Case {
        std::string internal;
        bool strip;
        std::string display;
    };
    const Case cases[] = {
        {"<_ENTER>", true, "Enter"},
        {"<_TAB>", true, "Tab"},
        {"TAB", false, "Tab"},
        {"pgdown", false, "PgDown"},
        {"<USERNAME>", true, "Username"},
        {"F5", false, "F5"},
        {"<F11>", true, "F11"},
        {"x", false, "x"},
        {"<", true, ""},
        {"<>", true, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayName(c.internal, c.strip), c.display) << c.internal;
}

// "<_TAB>" and "TAB" are both displayed as "Tab", so the way back is ambiguous; it has to give
// "TAB".
TEST(InternalName, FirstMatchingPairWins) {
    struct Case {
        std::string display;
        std::string internal;
    };
    const Case cases[] = {
        {"tab", "TAB"},   {"Tab", "TAB"},           {"ENTER", "ENTER"}, {"PgUp", "PGUP"},
        {"Ctrl", "CTRL"}, {"password", "PASSWORD"}, {"F7", "F7"},       {"Q", "Q"},
    };
    for (const auto& c : cases) EXPECT_EQ(InternalName(c.display), c.internal) << c.display;
}

TEST(InternalName, EveryDisplayedKeyReadsBackAsItsKey) {
    // The editor's key dialog shows display names and reads the internal name back.
    for (const auto& k : KeyTable()) {
        const std::string shown = DisplayName(k.name, false);
        EXPECT_EQ(ReadKey(InternalName(shown), true, false).code, k.code) << k.name;
    }
}

}  // namespace
