// Characters arrive exactly, whatever the layout: a mixed text from several
// scripts, typed into both fields, under a US and a German layout.
#include "keyseq/KeyNames.h"
#include "target_fixture.h"

namespace qk::test {
namespace {

// 200+ characters: ASCII with every printable sign, Latin-1 and Latin
// Extended, Greek, Cyrillic, Hebrew, Arabic, CJK, symbols and emoji. More
// distinct characters than an X server has spare keycodes, so keycodes are lent more than once.
const std::string kMixedText =
    "Hello, World! 0123456789 ~`!@#$%^&*()-_=+[{]}\\|;:'\",<.>/? "
    "\xC3\xA9\xC3\xA0\xC3\xBC\xC3\xB6\xC3\xA4\xC3\x9F\xC3\xB1\xC3\xA7\xC3\x85\xC3\x98\xC5\x93\xC5\x82 "  // éàüöäßñçÅØœł
    "\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xA9 "                                                   // αβγδΩ
    "\xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C \xD1\x89\xD1\x91 "                                  // Жизнь щё
    "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 "                          // שלום سلام
    "\xE4\xB8\xAD\xE6\x96\x87\xE6\xBC\xA2\xE5\xAD\x97 \xE3\x81\x8B\xE3\x81\xAA "                  // 中文漢字 かな
    "\xE2\x82\xAC\xC2\xA3\xC2\xA5\xE2\x84\xA2\xC2\xA9\xE2\x88\x9E\xE2\x89\xA0 "                   // €£¥™©∞≠
    "\xF0\x9F\x94\x91\xF0\x9F\x98\x80\xF0\x9F\x8E\x89 "                                           // 🔑😀🎉
    "The quick brown fox jumps over the lazy dog; THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG. "
    "aaa\xC3\xA9\xC3\xA9\xC3\xA9zzz\xE4\xB8\xAD\xE4\xB8\xAD end";

size_t CountCharacters(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

class MixedTextTest : public KeySenderTest, public testing::WithParamInterface<const char*> {};

TEST_P(MixedTextTest, ArrivesExactlyInBothFields) {
    ASSERT_GE(CountCharacters(kMixedText), 200u);
    SetLayout(GetParam());
    TargetApp& t = StartTarget();
    // The user name is read as keys: "<" must be written "<<>" there; the password is typed as it is.
    EXPECT_TRUE(Send(Record(keyseq::EscapeText(kMixedText), kMixedText, "<USERNAME><_TAB><PASSWORD>")));
    EXPECT_EQ(t.LastText("user"), kMixedText);
    EXPECT_EQ(t.LastText("password"), kMixedText);
    EXPECT_TRUE(m_ui.asked.empty());
    SetLayout("us");
}

INSTANTIATE_TEST_SUITE_P(Layouts, MixedTextTest, testing::Values("us", "de"));

TEST_F(KeySenderTest, LayoutAnswersFollowTheActiveLayout) {
    SetLayout("de");
    m_keys->Reload();
    const keyseq::IKeyboardLayout& de = m_keys->Layout();
    // On a German keyboard Z and Y swap places; "Z" is still the key that gives z.
    const auto z = de.CharToKey('z');
    ASSERT_TRUE(z);
    EXPECT_EQ(z->virtualKey, 0x5Au);
    EXPECT_EQ(de.KeyToChar(0x5A), static_cast<uint32_t>('Z'));
    const auto at = de.CharToKey('@');  // AltGr+Q
    ASSERT_TRUE(at);
    EXPECT_EQ(at->virtualKey, 0x51u);
    EXPECT_TRUE(at->ctrl && at->alt);
    EXPECT_TRUE(de.CharToKey(0xF6));   // ö has a key of its own
    EXPECT_FALSE(de.CharToKey(0x436));  // ж has none
    SetLayout("us");
    m_keys->Reload();
    EXPECT_FALSE(m_keys->Layout().CharToKey(0xF6));
    EXPECT_EQ(m_keys->Layout().CharToKey('?')->virtualKey, 0xBFu);
}

}  // namespace
}  // namespace qk::test
