// Characters arrive exactly, whatever the layout: a mixed text from several
// scripts, typed into both fields, under a US and a German layout.
#include "target_fixture.h"

#include <X11/XKBlib.h>

#include "MixedText.h"
#include "keysender/ClientBarrier.h"
#include "keyseq/KeyNames.h"

namespace qk::test {
namespace {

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
    t.WaitFor([](const TargetReport& r) { return r.LastText("password") == kMixedText; });
    EXPECT_EQ(t.LastText("user"), kMixedText);
    EXPECT_EQ(t.LastText("password"), kMixedText);
    EXPECT_TRUE(m_ui.asked.empty());
    SetLayout("us");
}

INSTANTIATE_TEST_SUITE_P(Layouts, MixedTextTest, testing::Values("us", "de"));

TEST_F(KeySenderTest, CapsLockChangesNothing) {
    TargetApp& t = StartTarget();
    Display* d = m_windows->NativeDisplay();
    XkbLockModifiers(d, XkbUseCoreKbd, LockMask, LockMask);
    XSync(d, False);
    EXPECT_TRUE(Send(Record(keyseq::EscapeText(kMixedText), "", "<USERNAME>")));
    // Wait for the whole text, not for a quiet spell: a loaded target can pause longer.
    t.WaitFor([](const TargetReport& r) { return r.LastText("user") == kMixedText; });
    XkbStateRec state{};
    XkbGetState(d, XkbUseCoreKbd, &state);
    EXPECT_TRUE(state.locked_mods & LockMask) << "Caps Lock was not left as it was";
    XkbLockModifiers(d, XkbUseCoreKbd, LockMask, 0);
    XSync(d, False);
    EXPECT_EQ(t.LastText("user"), kMixedText);
}

// A lent key is remapped only once the target has read the presses before it;
// without the target's answer only a short fixed wait is left, which a busy
// machine outlasts (the target then reads old presses with the new map).
TEST_F(KeySenderTest, FocusedTargetAnswersTheBarrier) {
    StartTarget();
    keysender::CClientBarrier barrier;
    EXPECT_TRUE(barrier.Wait());
    EXPECT_TRUE(barrier.Wait());
}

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
    EXPECT_TRUE(de.CharToKey(0xF6));    // ö has a key of its own
    EXPECT_FALSE(de.CharToKey(0x436));  // ж has none
    SetLayout("us");
    m_keys->Reload();
    EXPECT_FALSE(m_keys->Layout().CharToKey(0xF6));
    EXPECT_EQ(m_keys->Layout().CharToKey('?')->virtualKey, 0xBFu);
}

}  // namespace
}  // namespace qk::test
