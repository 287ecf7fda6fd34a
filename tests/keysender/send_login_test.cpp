// SendLogin against the real target program under X: sequences, tokens,
// modifiers, pauses, flags, the window check and the password-field check.
#include "target_fixture.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "common/resource_strings.h"
#include "rsc/string_ids.h"
#include "sender/SenderFlags.h"
#include "targets/TargetBlock.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;
using sender::BoxAnswer;

const char* const kStandard = "<USERNAME><_TAB><PASSWORD><_ENTER>";

TEST_F(KeySenderTest, StandardSequence) {
    TargetApp& t = StartTarget();
    EXPECT_TRUE(Send(Record("alice", "s3cr3t!", kStandard)));
    EXPECT_EQ(t.LastText("user"), "alice");
    EXPECT_EQ(t.LastText("password"), "s3cr3t!");
    EXPECT_EQ(t.Lines().back(), "return password");
    EXPECT_TRUE(m_ui.asked.empty());  // the password field was recognised
    EXPECT_FALSE(m_engine->Busy());
}

TEST_F(KeySenderTest, EveryNamedKeyAsAKey) {
    TargetApp& t = StartTarget();
    std::string seq;
    for (const char* name :
         {"BACK", "ESC", "SPACE", "F1",  "F2",  "F3",   "F4",     "F5", "F6",   "F7",   "F8",    "F9",    "F10",
          "F11",  "F12", "HOME",  "END", "DEL", "PGUP", "PGDOWN", "UP", "DOWN", "LEFT", "RIGHT", "ENTER", "TAB"})
        seq += std::string("<KST><") + name + ">";
    EXPECT_TRUE(Send(Record("", "", seq)));
    const std::vector<std::string> expected{
        "Backspace", "Esc", "Space", "F1",  "F2",  "F3",   "F4",     "F5", "F6",   "F7",   "F8",    "F9",     "F10",
        "F11",       "F12", "Home",  "End", "Del", "PgUp", "PgDown", "Up", "Down", "Left", "Right", "Return", "Tab"};
    EXPECT_EQ(t.Keys(), expected);
    EXPECT_EQ(t.Lines().back(), "focus password");  // the Tab moved on
}

TEST_F(KeySenderTest, NamedKeysWithoutKstTypeTheirCodeAsACharacter) {
    TargetApp& t = StartTarget();
    // Home is 0x24 "$", Space 0x20, PgUp 0x21 "!", End 0x23 "#", Left 0x25 "%",
    // Up 0x26 "&", Right 0x27 "'", Down 0x28 "(", Del 0x2E ".", F1 0x70 "p".
    EXPECT_TRUE(Send(Record("", "", "<HOME><SPACE><PGUP><END><LEFT><UP><RIGHT><DOWN><DEL><F1><F12>")));
    EXPECT_EQ(t.LastText("user"), "$ !#%&'(.p{");
}

TEST_F(KeySenderTest, KstHomeAgainstHome) {
    TargetApp& t = StartTarget();
    EXPECT_TRUE(Send(Record("", "", "abc<KST><HOME>X<HOME>")));
    // Home moved the cursor before "abc"; the bare <HOME> typed "$" there.
    EXPECT_EQ(t.LastText("user"), "X$abc");
}

TEST_F(KeySenderTest, Modifiers) {
    TargetApp& t = StartTarget();
    EXPECT_TRUE(Send(Record("", "", "<CTRL><ALT>x<_TAB>p<SHIFT><TAB>u<SHIFT>a<CTRL>a<BACK>")));
    const std::vector<std::string> keys = t.Keys();
    const std::vector<std::string> expected{"X/ctrl+alt", "Tab",     "P",      "Backtab/shift",
                                            "U",          "A/shift", "A/ctrl", "Backspace"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(t.LastText("password"), "p");
    EXPECT_EQ(t.LastText("user"), "");  // "uA" selected with Ctrl+A and deleted
}

TEST_F(KeySenderTest, LessThanAndUnreadablePositions) {
    TargetApp& t = StartTarget();
    EXPECT_TRUE(Send(Record("a<<>b", "", "<USERNAME> <nokey> a<<>b <x")));
    EXPECT_EQ(t.LastText("user"), "a<b <nokey> a<b <x");
}

TEST_F(KeySenderTest, Pauses) {
    TargetApp& t = StartTarget();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Send(Record("", "", "a<PAUSE><1500>b<PAUSE><1 2>c<PAUSE>d")));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(t.LastText("user"), "abcd");
    EXPECT_GE(elapsed, 1500ms);
}

TEST_F(KeySenderTest, PasswordOnlyAndUserNameOnly) {
    TargetApp& t = StartTarget();
    const sender::LoginRecord r = Record("bob", "pw", "<USERNAME><_TAB><PASSWORD><_ENTER>");
    EXPECT_TRUE(Send(r, sender::kCallUserNameOnly));
    EXPECT_EQ(t.LastText("user"), "bob");  // no tab, no Enter
    EXPECT_EQ(t.LastText("password"), "");
    for (const auto& l : t.Lines()) EXPECT_FALSE(l.starts_with("return")) << l;
    EXPECT_TRUE(m_ui.asked.empty());  // the password was not typed, so not checked

    // Password only: no user name and no tab, so the focus is still in the
    // user field, and the password-field question comes.
    EXPECT_TRUE(Send(r, sender::kCallPasswordOnly));
    EXPECT_EQ(m_ui.asked.size(), 1u);
    EXPECT_EQ(t.LastText("user"), "bob");  // answered no
    m_ui.answers = {BoxAnswer::kYes};
    EXPECT_TRUE(Send(r, sender::kCallPasswordOnly));
    EXPECT_EQ(t.LastText("user"), "bobpw");
    for (const auto& l : t.Lines()) EXPECT_FALSE(l.starts_with("return")) << l;
}

TEST_F(KeySenderTest, PasswordFieldCheck) {
    TargetApp& t = StartTarget();
    // Focus in the user field: the probe tells it is no password field.
    EXPECT_EQ(m_probe->Probe(m_windows->FocusWindow()), sender::FieldKind::kOtherField);
    EXPECT_TRUE(Send(Record("", "pw", "<PASSWORD>")));
    ASSERT_EQ(m_ui.asked.size(), 1u);
    EXPECT_EQ(m_ui.asked[0], qk::LoadString(ids::kMsgNotPasswordField));
    EXPECT_EQ(t.LastText("user"), "");  // answered no: stopped before the password

    // Focus in the password field: typed without a question.
    m_ui.asked.clear();
    EXPECT_TRUE(Send(Record("", "", "<_TAB>")));
    EXPECT_EQ(m_probe->Probe(m_windows->FocusWindow()), sender::FieldKind::kPasswordField);
    EXPECT_TRUE(Send(Record("", "pw", "<PASSWORD>")));
    EXPECT_TRUE(m_ui.asked.empty());
    EXPECT_EQ(t.LastText("password"), "pw");
}

TEST_F(KeySenderTest, WindowCheckAndItsMessages) {
    TargetApp& t = StartTarget({"--title", "Bank Login"});
    sender::LoginRecord r = Record("bob", "", "<USERNAME>");
    r.matchFlags = kMatchWindowTitle;
    r.targetBlock = BuildTargetBlock(kMatchWindowTitle, "", "Other Window", "");

    EXPECT_FALSE(Send(r));  // the question 1234, answered no
    ASSERT_EQ(m_ui.asked.size(), 1u);
    EXPECT_EQ(m_ui.asked[0], qk::LoadString(ids::kMsgTargetMismatchContinue));
    EXPECT_EQ(t.LastText("user"), "");

    m_ui.asked.clear();
    r.entryFlags = sender::kEntryMismatchIsError;
    m_ui.answers = {BoxAnswer::kYes};
    EXPECT_FALSE(Send(r));  // message 1232: an error, never typed
    ASSERT_EQ(m_ui.asked.size(), 1u);
    EXPECT_EQ(m_ui.asked[0], qk::LoadString(ids::kMsgWrongTargetWindow));
    EXPECT_EQ(t.LastText("user"), "");

    m_ui.asked.clear();
    r.targetBlock = BuildTargetBlock(kMatchWindowTitle, "", "Bank Login", "");
    EXPECT_TRUE(Send(r));
    EXPECT_TRUE(m_ui.asked.empty());
    EXPECT_EQ(t.LastText("user"), "bob");
}

TEST_F(KeySenderTest, OwnProcessWindowIsRefused) {
    Display* d = m_windows->NativeDisplay();
    const Window own = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 200, 100, 0, 0, 0);
    const long pid = getpid();
    XChangeProperty(d, own, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapWindow(d, own);
    XSync(d, False);
    uint32_t id = 5;
    EXPECT_FALSE(m_engine->SendLogin(own, Record("bob", "pw", kStandard), 0, 256, id));
    EXPECT_EQ(id, 0u);
    EXPECT_FALSE(m_engine->Busy());
    XDestroyWindow(d, own);
    XSync(d, False);
}

TEST_F(KeySenderTest, WaitsWhileTheUserHoldsShift) {
    TargetApp& t = StartTarget();
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    XTestFakeKeyEvent(d, shift, True, CurrentTime);
    XSync(d, False);
    EXPECT_FALSE(m_keys->KeysReleased());
    std::thread release([d, shift] {
        std::this_thread::sleep_for(700ms);
        XTestFakeKeyEvent(d, shift, False, CurrentTime);
        XSync(d, False);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Send(Record("abc", "", "<USERNAME>")));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    release.join();
    XCloseDisplay(d);
    EXPECT_GE(elapsed, 700ms);
    EXPECT_EQ(t.LastText("user"), "abc");  // not "ABC": nothing was typed while Shift was down
    EXPECT_TRUE(m_keys->KeysReleased());
}

}  // namespace
}  // namespace qk::test
