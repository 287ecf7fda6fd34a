/*
 * Checks the readers that split a key sequence into pauses, modifier prefixes and keys. Each
 * reader looks only at the start of its text and reports how much it consumed, so a caller can
 * step on to the next token. ReadSequenceKey combines the modifier prefixes with the key that
 * follows, and types a "<" that opens no known key as plain text. The key table behind the
 * bracketed names is checked last.
 */
#include <gtest/gtest.h>

#include <string>

#include "keyseq/KeyReader.h"
#include "keyseq/KeyTable.h"
#include "keyseq/VirtualKeys.h"

using namespace qk::keyseq;

namespace {

// Three outcomes are told apart: a duration, a pause token without a usable duration (no ms, but
// consumed above 0), and no pause token at all (consumed 0).
struct PauseCase {
    std::string text;
    std::optional<uint32_t> ms;
    size_t consumed;
};

class ReadPauseTest : public testing::TestWithParam<PauseCase> {};

TEST_P(ReadPauseTest, ReadsAsTheTokenTableSays) {
    const PauseCase& c = GetParam();
    const PauseRead r = ReadPause(c.text);
    EXPECT_EQ(r.ms, c.ms);
    EXPECT_EQ(r.consumed, c.consumed);
}

// "<PAUSE>" is 7 bytes and "<1500>" 6, hence 13. Durations are capped at 5000, even when the
// digits would overflow 32 bits. A bracket with a bad number is swallowed with the token, but an
// unclosed one is not: "<PAUSE><12" consumes 7 and leaves "<12" as text.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadPauseTest,
    testing::Values(PauseCase{"<PAUSE><1500>", 1500, 13}, PauseCase{"<PAUSE><9000>rest", 5000, 13},
                    PauseCase{"<PAUSE><5000>", 5000, 13}, PauseCase{"<PAUSE><99999999999999999999>", 5000, 29},
                    PauseCase{"<PAUSE><0>", 0, 10}, PauseCase{"<PAUSE><1 2>", std::nullopt, 12},
                    PauseCase{"<PAUSE><abc>", std::nullopt, 12}, PauseCase{"<PAUSE><-5>", std::nullopt, 11},
                    PauseCase{"<PAUSE><>", std::nullopt, 9}, PauseCase{"<PAUSE>x", std::nullopt, 7},
                    PauseCase{"<PAUSE><12", std::nullopt, 7}, PauseCase{"<PAUSE>", std::nullopt, 7},
                    PauseCase{"<pause><100>", std::nullopt, 0}, PauseCase{"x<PAUSE><100>", std::nullopt, 0}));

// The prefixes add up to 7 + 5 + 6 + 5 + 7 = 30 bytes; the repeated <SHIFT> is consumed too and
// changes nothing.
TEST(ReadModifiers, TakesPrefixesInAnyOrderAndStops) {
    const ModifiersRead r = ReadModifiers("<SHIFT><KST><CTRL><ALT><SHIFT>x");
    EXPECT_EQ(r.consumed, 30u);
    EXPECT_EQ(r.modifiers, (Modifiers{true, true, true, true}));

    EXPECT_EQ(ReadModifiers("<ctrl>x").consumed, 0u);  // case-sensitive
    EXPECT_EQ(ReadModifiers("").consumed, 0u);
    const ModifiersRead alone = ReadModifiers("<ALT>");
    EXPECT_EQ(alone.consumed, 5u);
    EXPECT_TRUE(alone.modifiers.alt);
}

// With whole set, the text must be exactly one key, or nothing is consumed. With raw set, a single
// character gives its own character code; without it, the layout's virtual key, so "z" and "Z"
// give the same code. Code 0 with bytes consumed means a character was read that the layout has no
// key for.
struct KeyCase {
    std::string text;
    bool whole;
    bool raw;
    uint32_t code;
    size_t consumed;
};

class ReadKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(ReadKeyTest, FollowsTheNumberedRules) {
    const KeyCase& c = GetParam();
    const KeyRead r = ReadKey(c.text, c.whole, c.raw);
    EXPECT_EQ(r.code, c.code) << c.text;
    EXPECT_EQ(r.consumed, c.consumed) << c.text;
}

// Columns: text, whole, raw, code, consumed.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReadKeyTest,
    testing::Values(
        // 1: empty
        KeyCase{"", false, true, 0, 0}, KeyCase{"", true, false, 0, 0},
        // 2: "<<>"
        KeyCase{"<<>b", false, true, '<', 3}, KeyCase{"<<>", true, false, '<', 3}, KeyCase{"<<>b", true, false, 0, 0},
        // 3: bracketed names
        KeyCase{"<F5>", true, false, 0x74, 4}, KeyCase{"<F5>x", true, false, 0, 0},
        KeyCase{"<F5>x", false, true, 0x74, 4}, KeyCase{"<PGDOWN>", false, true, 0x22, 8},
        KeyCase{"<HOME>", false, true, 0x24, 6}, KeyCase{"<f5>", false, true, 0, 0}, KeyCase{"<>", false, true, 0, 0},
        KeyCase{"<F5", false, true, 0, 0}, KeyCase{"<NOSUCH>", false, true, 0, 0}, KeyCase{"<x>", false, true, 'x', 3},
        KeyCase{"<x>", true, false, qk::vk::kA + 23, 3}, KeyCase{"<\xC3\xA9>", false, true, 0xE9, 4},
        KeyCase{"<\xC3\xA9>", true, false, 0, 4},
        // 4: whole text as a key name
        KeyCase{"F5", true, false, 0x74, 2}, KeyCase{"ESC", true, false, 0x1B, 3}, KeyCase{"F5x", true, false, 0, 0},
        KeyCase{"esc", true, false, 0, 0}, KeyCase{"F5", false, true, 'F', 1},
        // 5: single characters
        KeyCase{"Z", true, false, qk::vk::kA + 25, 1}, KeyCase{"z", true, false, qk::vk::kA + 25, 1},
        KeyCase{"Zebra", false, true, 'Z', 1}, KeyCase{"Zebra", false, false, qk::vk::kA + 25, 1},
        KeyCase{"?", true, false, qk::vk::kOem2, 1}, KeyCase{"\t", false, true, 9, 1},
        KeyCase{"\xC3\xA9t\xC3\xA9", false, true, 0xE9, 2},     // é: one character of two bytes
        KeyCase{"\xC3\xA9", true, false, 0, 2},                 // the US layout has no é
        KeyCase{"\xE2\x82\xAC", false, true, 0x20AC, 3},        // €
        KeyCase{"\xF0\x9F\x94\x91!", false, true, 0x1F511, 4},  // an emoji
        KeyCase{"\xE9x", false, true, 0xE9, 1}));               // a lone old code-page byte

// A loop that steps by consumed must not stall on bad input, so every case here consumes at least
// one byte. In "<ALT><bogus>" the prefix takes 5 bytes and the "<" one more, and Alt still applies
// to that "<".
TEST(ReadSequenceKey, AlwaysAdvances) {
    struct Case {
        std::string text;
        uint32_t code;
        size_t consumed;
        // The initializers below are in the order shift, alt, ctrl, KST.
        Modifiers mods;
    };
    const Case cases[] = {
        {"<CTRL><ALT>x", 'x', 12, {false, true, true, false}},
        {"<SHIFT><TAB>", 9, 12, {true, false, false, false}},
        {"<KST><HOME>", 0x24, 11, {false, false, false, true}},
        {"<HOME>", 0x24, 6, {}},
        {"<CTRL>", 0, 6, {false, false, true, false}},  // a prefix that ends the text affects nothing
        {"<NOSUCH>x", '<', 1, {}},                      // the "<" is typed, the rest follows as text
        {"<no end", '<', 1, {}},
        {"<ALT><bogus>", '<', 6, {false, true, false, false}},
        {"<<>b", '<', 3, {}},
    };
    for (const auto& c : cases) {
        const SequenceKey k = ReadSequenceKey(c.text);
        EXPECT_EQ(k.code, c.code) << c.text;
        EXPECT_EQ(k.consumed, c.consumed) << c.text;
        EXPECT_EQ(k.modifiers, c.mods) << c.text;
    }
}

// Positions are pinned as well as codes: F1 at index 5 puts F12 at 16, with code 0x6F + 12 = 0x7B.
TEST(KeyTable, SearchOrderAndCodes) {
    const auto table = KeyTable();
    ASSERT_EQ(table.size(), 26u);
    EXPECT_EQ(table.front().name, "BACK");
    EXPECT_EQ(table[5].name, "F1");
    EXPECT_EQ(table[16].code, 0x7Bu);
    EXPECT_EQ(table.back().name, "RIGHT");
    for (uint32_t f = 1; f <= 12; ++f) EXPECT_EQ(FindKeyCode("F" + std::to_string(f)), 0x6F + f);
    EXPECT_EQ(FindKeyTableName(0x2E), "DEL");
    // Letters are not in the table; the empty result lets KeyName turn to the layout for them.
    EXPECT_EQ(FindKeyTableName(0x41), "");
}

}  // namespace
