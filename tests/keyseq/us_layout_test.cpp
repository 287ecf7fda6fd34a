/*
 * Checks the US layout in both directions, from character to key plus shift state and from key to
 * the character on its cap, and then the switch of the current layout. The first two tests ask
 * UsKeyboardLayout() directly, so they do not depend on which layout is installed.
 */
#include <gtest/gtest.h>

#include "keyseq/KeyboardLayout.h"
#include "keyseq/UsKeyboardLayout.h"
#include "keyseq/VirtualKeys.h"

using namespace qk::keyseq;

namespace {

TEST(UsLayout, CharactersToKeysWithTheirShiftState) {
    const IKeyboardLayout& us = UsKeyboardLayout();
    struct Case {
        uint32_t c;
        uint32_t key;
        bool shift;
        bool ctrl;
    };
    // Control characters map to Ctrl combinations unless they have a key of their own: 3 is Ctrl+C
    // and 10 is Ctrl+Enter, but 9 and 13 are plain Tab and Enter.
    const Case cases[] = {
        {'a', qk::vk::kA, false, false},    {'Q', qk::vk::kA + 16, true, false}, {'5', qk::vk::k0 + 5, false, false},
        {'%', qk::vk::k0 + 5, true, false}, {')', qk::vk::k0, true, false},      {'<', qk::vk::kOemComma, true, false},
        {'"', qk::vk::kOem7, true, false},  {' ', qk::vk::kSpace, false, false}, {9, qk::vk::kTab, false, false},
        {10, qk::vk::kReturn, false, true}, {13, qk::vk::kReturn, false, false}, {3, qk::vk::kA + 2, false, true},
    };
    for (const auto& c : cases) {
        const auto key = us.CharToKey(c.c);
        ASSERT_TRUE(key) << c.c;
        EXPECT_EQ(key->virtualKey, c.key) << c.c;
        EXPECT_EQ(key->shift, c.shift) << c.c;
        EXPECT_EQ(key->ctrl, c.ctrl) << c.c;
    }
    for (uint32_t missing : {0xE9u, 0x20ACu, 0x436u, 0u, 0x7Fu}) EXPECT_FALSE(us.CharToKey(missing)) << missing;
}

TEST(UsLayout, EveryPrintableAsciiCharacterRoundTrips) {
    const IKeyboardLayout& us = UsKeyboardLayout();
    for (uint32_t c = 0x21; c < 0x7F; ++c) {
        const auto key = us.CharToKey(c);
        ASSERT_TRUE(key) << c;
        // The cap shows the unshifted character, with letters in upper case. Thus 'a' returns 'A',
        // '5' returns itself, and '%' can only be checked for having some cap character.
        const uint32_t cap = us.KeyToChar(key->virtualKey);
        if (c >= 'a' && c <= 'z')
            EXPECT_EQ(cap, c - 'a' + 'A');
        else if (!key->shift)
            EXPECT_EQ(cap, c);
        else
            EXPECT_NE(cap, 0u) << c;
    }
}

class FakeLayout final : public IKeyboardLayout {
public:
    // Answers 0x99 for any character, a code the US layout does not give for 'a', so the test can
    // tell which layout replied.
    std::optional<LayoutKey> CharToKey(uint32_t) const override { return LayoutKey{0x99}; }
    uint32_t KeyToChar(uint32_t) const override { return 0; }
};

TEST(CurrentLayout, InstalledAndRestored) {
    const FakeLayout fake;
    SetKeyboardLayout(&fake);
    EXPECT_EQ(CurrentKeyboardLayout().CharToKey('a')->virtualKey, 0x99u);
    // nullptr brings the US layout back. It must happen before the local fake is destroyed.
    SetKeyboardLayout(nullptr);
    EXPECT_EQ(CurrentKeyboardLayout().CharToKey('a')->virtualKey, qk::vk::kA);
}

}  // namespace
