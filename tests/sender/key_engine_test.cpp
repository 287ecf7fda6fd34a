// The key engine's steps, flags, questions and waits, against recording fakes.
// The real keys, windows and fields are tested under X in tests/keysender.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "common/resource_strings.h"
#include "keyseq/UsKeyboardLayout.h"
#include "rsc/string_ids.h"
#include "rsc/string_table.h"
#include "sender/KeyEngine.h"
#include "sender/SenderFlags.h"
#include "targets/TargetBlock.h"

using namespace qk;
using namespace qk::sender;

namespace {

// Drives CKeyEngine against fakes and checks what it does and in which order. The fakes for
// windows, keys, focus, dialogs and sleeps write text lines into one shared Log, so a test can
// compare steps across all of them. Tests steer a run through the fakes' public fields and the
// login record, call Send or PlaySequence, then read the log. Hooks such as afterKey and during
// change or check state in the middle of a run. Tests with several runs clear the log in between,
// since it only grows.
constexpr WindowHandle kTarget = 0x500;
// The log prints handles in decimal: the frame 0x400 appears as 1024 and the target 0x500 as 1280.
constexpr WindowHandle kTargetFrame = 0x400;
constexpr WindowHandle kOther = 0x900;
constexpr uint32_t kTargetPid = 77;
constexpr uint32_t kOwnPid = 11;

// One log for everything the engine does, in order.
struct Log {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
    // Drops the leading word of each line and joins the rest with spaces, so "char b" and "key 09"
    // give "b 09". A typed space therefore shows up as three spaces in a row.
    std::string Keys() const {  // only the keyboard output
        std::string out;
        for (const auto& l : lines)
            if (l.starts_with("char ") || l.starts_with("key "))
                out += (out.empty() ? "" : " ") + l.substr(l.find(' ') + 1);
        return out;
    }
    // Compares whole lines; a prefix such as "sleep" finds nothing here.
    bool Has(const std::string& s) const { return std::find(lines.begin(), lines.end(), s) != lines.end(); }
};

class FakeWindows final : public IWindowSystem {
public:
    explicit FakeWindows(Log& log) : m_log(log) {}
    // Starts on another window, so a test has to pass kCallTargetInFront or set this field to make
    // the target count as in front.
    WindowHandle foreground = kOther;
    // Reported for whichever window is asked about, so setting it to kOwnPid makes the target look
    // like the program's own.
    uint32_t pid = kTargetPid;
    std::string title = "Login";

    bool targetGone = false;
    WindowHandle focus = kTarget;
    // The target and its frame vanish together through targetGone, kOther stays, and any other
    // handle is no window.
    bool IsWindow(WindowHandle w) const override {
        return ((w == kTarget || w == kTargetFrame) && !targetGone) || w == kOther;
    }
    // Gives the target exactly one parent, which is what lets the standard test see the focus go
    // to 1024 before 1280.
    WindowHandle Parent(WindowHandle w) const override { return w == kTarget ? kTargetFrame : 0; }
    WindowHandle TopLevelWindow(WindowHandle w) const override { return w == kTarget ? kTargetFrame : w; }
    WindowHandle FrameWindow(WindowHandle w) const override { return TopLevelWindow(w); }
    std::string Title(WindowHandle w) const override { return IsWindow(w) ? title : ""; }
    std::string ClassName(WindowHandle) const override { return "QWidget"; }
    ControlIdentity Control(WindowHandle) const override { return {1, "QLineEdit"}; }
    WindowHandle ForegroundWindow() const override { return foreground; }
    // Records the call and really moves the foreground, so a later Send in the same test starts
    // with the target's frame in front. The focus field is left alone.
    bool SetForegroundWindow(WindowHandle w) override {
        m_log.Add("foreground " + std::to_string(w));
        foreground = w;
        return true;
    }
    // A window that is gone holds no focus.
    WindowHandle FocusWindow() const override { return focus == kTarget && targetGone ? 0 : focus; }
    WindowHandle WindowFromPoint(int, int) const override { return 0; }
    uint32_t ProcessId(WindowHandle) const override { return pid; }
    std::string ProgramPath(WindowHandle) const override { return "/usr/bin/target"; }
    bool IsPanelOrDock(WindowHandle) const override { return false; }

private:
    Log& m_log;
};

class FakeKeys final : public IKeyOutput {
public:
    explicit FakeKeys(Log& log) : m_log(log) {}
    int heldPolls = 0;  // KeysReleased answers false this many times
    bool typing = false;
    std::function<void(int)> afterKey;  // called with the number of keys sent so far
    int sent = 0;
    bool holdBack = false;  // the output's own focus check holds every key back
    // The engine sets this through GuardTarget; the stop test expects it to be 0 again afterwards.
    WindowHandle guarded = 0;

    void GuardTarget(WindowHandle w) override { guarded = w; }
    // Reports a loss only while a target is guarded, so holdBack has no effect on the answer once
    // the guard is lifted.
    bool TargetLost() const override { return holdBack && guarded; }

    void BeginTyping(std::span<const std::string_view>) override {
        typing = true;
        m_log.Add("begin");
    }
    void EndTyping() override {
        typing = false;
        m_log.Add("end");
    }
    // Fails the test if a key arrives outside BeginTyping and EndTyping. Modifiers are written in
    // the fixed order ctrl, alt, shift, then the key code in hex, for example "key ctrl+shift+BF".
    void PressKey(uint32_t vk, bool shift, bool alt, bool ctrl) override {
        EXPECT_TRUE(typing);
        std::string s = "key ";
        if (ctrl) s += "ctrl+";
        if (alt) s += "alt+";
        if (shift) s += "shift+";
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X", vk);
        if (!holdBack) m_log.Add(s + hex);
        // Counted even when held back and not logged, so sent tells what the engine tried and the
        // log what got through.
        Sent();
    }
    // ASCII is logged as the character itself, anything above as U+ and the code in decimal: the
    // euro sign 0x20AC becomes "U+8364".
    void TypeCharacter(uint32_t c) override {
        EXPECT_TRUE(typing);
        if (!holdBack)
            m_log.Add("char " + (c < 0x80 ? std::string(1, static_cast<char>(c)) : "U+" + std::to_string(c)));
        Sent();
    }
    void Sent() {
        ++sent;
        // Runs after the key is in the log, so a hook that fires on key 2 still leaves that key in
        // the record.
        if (afterKey) afterKey(sent);
    }
    // Counts itself down, so a loop that polls until the keys are up comes to an end.
    bool KeysReleased() override {
        if (heldPolls > 0) {
            --heldPolls;
            return false;
        }
        return true;
    }
    // The real US layout, so expected shifts and codes follow it: "?" needs Shift and key BF.
    const keyseq::IKeyboardLayout& Layout() const override { return keyseq::UsKeyboardLayout(); }

private:
    Log& m_log;
};

class FakeFocus final : public IFocusControl {
public:
    explicit FakeFocus(Log& log) : m_log(log) {}
    // Records the request without touching FakeWindows::focus; a test that wants the focus
    // elsewhere sets that field itself.
    void SetFocus(WindowHandle w) override { m_log.Add("focus " + std::to_string(w)); }

private:
    Log& m_log;
};

class FakeProbe final : public IPasswordFieldProbe {
public:
    FieldKind kind = FieldKind::kPasswordField;
    int calls = 0;
    FieldKind Probe(WindowHandle) override {
        ++calls;
        return kind;
    }
};

class FakeUi final : public ISenderUi {
public:
    explicit FakeUi(Log& log) : m_log(log) {}
    std::deque<BoxAnswer> answers;
    LoginChoice choice{true, 0};
    // Runs after the dialog's log line and before its answer is taken, so it can still change the
    // answer.
    std::function<void()> during;  // runs while a dialog is open

    // Answers are used up from the front, and an empty queue means no. A test that expects a
    // question to be accepted must queue a yes for it.
    BoxAnswer MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, BoxStyle) override {
        m_log.Add("box " + std::to_string(owner) + " " + caption + ": " + text);
        if (during) during();
        BoxAnswer a = answers.empty() ? BoxAnswer::kNo : answers.front();
        if (!answers.empty()) answers.pop_front();
        return a;
    }
    LoginChoice ChooseLogin(WindowHandle owner, uint32_t kind, uint32_t preselected) override {
        m_log.Add("choose " + std::to_string(owner) + " " + std::to_string(kind) + " " + std::to_string(preselected));
        if (during) during();
        return choice;
    }

private:
    Log& m_log;
};

class FakeSleeper final : public ISleeper {
public:
    explicit FakeSleeper(Log& log) : m_log(log) {}
    void Sleep(uint32_t ms) override { m_log.Add("sleep " + std::to_string(ms)); }
    // One line per wait; the condition is asked once, before.
    void SleepWhile(uint32_t ms, uint32_t, const std::function<bool()>& goOn) override {
        if (goOn()) Sleep(ms);
    }

private:
    Log& m_log;
};

class FakeSettings final : public ISenderSettings {
public:
    // Speed 100 adds no delay per key, which keeps such sleeps out of the other tests' logs.
    SenderSettings values{100, false};
    SenderSettings Current() const override { return values; }
};

class KeyEngineTest : public testing::Test {
protected:
    // Installs the linked string table so that Text and the engine's messages resolve; the
    // destructor withdraws it so that it does not carry over into other tests.
    KeyEngineTest() { qk::SetResourceStrings(&qk::rsc::LinkedStrings()); }
    ~KeyEngineTest() override { qk::SetResourceStrings(nullptr); }

    // Sends the fixture's record as login 42 of kind 256. The id goes in and out: idOut receives
    // what SendLogin left in it.
    bool Send(uint32_t callFlags = kCallTargetInFront, uint32_t* idOut = nullptr) {
        uint32_t id = 42;
        const bool ok = engine.SendLogin(kTarget, record, callFlags, 256, id);
        if (idOut) *idOut = id;
        return ok;
    }
    static LoginRecord Record(std::string seq) {
        LoginRecord r;
        r.userName = "bob";
        r.password = qk::SecureBuffer(std::string_view("pw"));
        r.keySequence = std::move(seq);
        return r;
    }
    std::string Text(uint32_t id) { return qk::LoadString(id); }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(log.lines.begin(), log.lines.end(), line));
    }

    // Declared before the fakes because they hold references to it, and the fakes before the
    // engine for the same reason. Members are built in this order and destroyed in reverse.
    Log log;
    FakeWindows windows{log};
    FakeKeys keys{log};
    FakeFocus focus{log};
    FakeProbe probe;
    FakeUi ui{log};
    FakeSleeper sleeper{log};
    FakeSettings settings;
    CKeyEngine engine{windows, keys, focus, probe, ui, sleeper, settings, kOwnPid};
    LoginRecord record = Record("<USERNAME><_TAB><PASSWORD><_ENTER>");
};

TEST_F(KeyEngineTest, StandardSequenceTypesUserTabPasswordEnter) {
    EXPECT_TRUE(Send());
    EXPECT_EQ(log.Keys(), "b o b 09 p w 0D");
    // Foreground, focus (parent first), and the waits before the first key and the password.
    const std::vector<std::string> head(log.lines.begin(), log.lines.begin() + 7);
    // The frame gets the focus before the field inside it, and the pair is done twice. Nothing is
    // typed until after the wait.
    EXPECT_EQ(head, (std::vector<std::string>{"foreground 1024", "focus 1024", "focus 1280", "focus 1024", "focus 1280",
                                              "sleep 100", "begin"}));
    // Once before the first key and once before the password.
    EXPECT_EQ(Count("sleep 100"), 2);
    EXPECT_EQ(log.lines.back(), "end");
    EXPECT_EQ(probe.calls, 1);
}

TEST_F(KeyEngineTest, CallFlagsPasswordOnlyAndUserNameOnly) {
    record = Record("<USERNAME><_TAB><PASSWORD><_ENTER><PAUSE><2000>x<CTRL>v");
    EXPECT_TRUE(Send(kCallTargetInFront | kCallPasswordOnly));
    // The token filter covers the whole sequence: Tab, Enter, the pause, the plain x and Ctrl+v
    // are dropped as well.
    EXPECT_EQ(log.Keys(), "p w");
    EXPECT_FALSE(log.Has("sleep 2000"));

    log.lines.clear();
    record.entryFlags = kEntryConfirm;  // user-name-only also suppresses the confirmation
    EXPECT_TRUE(Send(kCallTargetInFront | kCallUserNameOnly));
    EXPECT_EQ(log.Keys(), "b o b");
    EXPECT_EQ(probe.calls, 1);  // only from the first run
    for (const auto& l : log.lines) EXPECT_FALSE(l.starts_with("choose")) << l;
}

TEST_F(KeyEngineTest, TokensAndModifiers) {
    struct Case {
        std::string seq;
        std::string keys;
        std::vector<std::string> sleeps;  // every sleep after "begin"
    };
    // Without <KST>, HOME and DEL come out as the characters of their codes, 0x24 "$" and 0x2E
    // "."; with it they are keys. An unknown token is typed letter by letter with its brackets,
    // "<<>" stands for one "<", and a modifier with nothing after it sends nothing. A pause of
    // 9000 is cut to 5000, while "1 2" and 0 give no pause.
    const Case cases[] = {
        {"<KST><HOME>", "24", {}},
        {"<HOME>", "$", {}},
        {"<CTRL><ALT>x", "ctrl+alt+58", {"sleep 300"}},
        {"<SHIFT><TAB>", "shift+09", {"sleep 150"}},
        {"<ENTER>", "0D", {"sleep 300"}},
        {"<SHIFT>a", "shift+41", {}},
        {"<CTRL>?", "ctrl+shift+BF", {"sleep 300"}},
        {"<KST><F5><BACK><ESC><SPACE><KST><SPACE><DEL><KST><DEL>", "74 08 1B   20 . 2E", {}},
        {"a<<>b", "a < b", {}},
        {"<bogus>", "< b o g u s >", {}},
        {"<CTRL>", "", {}},
        {"<PAUSE><1500><PAUSE><9000><PAUSE><1 2><PAUSE>x<PAUSE><0>", "x", {"sleep 1500", "sleep 5000"}},
        {"<_TAB><_ENTER>", "09 0D", {}},
        {"\t\n", "09 0A", {"sleep 150"}},  // a raw control character is its code as a key
        {"\xC3\xA9\xE2\x82\xAC", "U+233 U+8364", {}},
        {"<KST>q", "71", {}},  // a forced character is its code as a key: 0x71 is F2
    };
    for (const auto& c : cases) {
        log.lines.clear();
        // Plays the sequence directly, without a target, so no foreground, focus or dialog steps
        // mix into the log.
        engine.PlaySequence(c.seq);
        EXPECT_EQ(log.Keys(), c.keys) << c.seq;
        std::vector<std::string> sleeps;
        for (const auto& l : log.lines)
            if (l.starts_with("sleep")) sleeps.push_back(l);
        EXPECT_EQ(sleeps, c.sleeps) << c.seq;
    }
}

TEST_F(KeyEngineTest, PerKeyDelayFollowsSendSpeed) {
    settings.values.sendSpeed = 81;
    engine.PlaySequence("ab<KST><HOME>");
    // Both expected values fit (100 - speed) * 2: speed 81 gives 38 ms and speed 0 gives 200 ms.
    // The wait comes once per key sent, here a, b and HOME; <KST> itself adds none.
    EXPECT_EQ(Count("sleep 38"), 3);
    log.lines.clear();
    settings.values.sendSpeed = 0;
    engine.PlaySequence("a");
    EXPECT_EQ(Count("sleep 200"), 1);
}

TEST_F(KeyEngineTest, UserNameIsReadAsKeysPasswordIsNot) {
    // In the user name <TAB> becomes a key, "<<>" a single "<", and the unclosed "<x" is typed as
    // it stands. The same <TAB> in the password is typed as five characters.
    record.userName = "a<TAB><<>b<x";
    record.password = qk::SecureBuffer(std::string_view("<TAB>\xD0\xB6"));
    EXPECT_TRUE(Send());
    EXPECT_EQ(log.Keys(), "a 09 < b < x 09 < T A B > U+1078 0D");
}

TEST_F(KeyEngineTest, NoTargetAndOwnProcessAreRefused) {
    uint32_t id = 42;
    EXPECT_FALSE(engine.SendLogin(0, record, 0, 256, id));
    // A refused send clears the id, so the 42 passed in does not come back.
    EXPECT_EQ(id, 0u);
    windows.pid = kOwnPid;
    EXPECT_FALSE(Send());
    EXPECT_FALSE(engine.SendLogin(0x777, record, 0, 256, id));  // a vanished window
    EXPECT_EQ(log.Keys(), "");
    EXPECT_FALSE(engine.Busy());
}

TEST_F(KeyEngineTest, ConfirmationDialog) {
    record.entryFlags = kEntryConfirm;
    ui.during = [this] { EXPECT_TRUE(engine.Busy()); };

    ui.choice = {false, 0};  // cancel
    // No flag and another window in front: the engine has to bring the target forward, and the 300
    // ms wait follows from that.
    EXPECT_FALSE(Send(0));
    EXPECT_TRUE(log.Has("choose 1024 256 42"));
    EXPECT_TRUE(log.Has("sleep 300"));  // the target was not in front
    EXPECT_EQ(log.Keys(), "");

    log.lines.clear();
    ui.choice = {true, 43};  // another login: its id comes back
    uint32_t id = 0;
    // Picking a different login types nothing and returns false; the nonzero id is what sets this
    // apart from a cancel.
    EXPECT_FALSE(Send(kCallTargetInFront, &id));
    EXPECT_EQ(id, 43u);
    EXPECT_FALSE(log.Has("sleep 300"));

    log.lines.clear();
    ui.choice = {true, 42};  // the same login: typed, and the password question is not asked
    // Would normally raise the password field question. The keys below include the password
    // although no answer is queued, so the question was not asked.
    probe.kind = FieldKind::kOtherField;
    EXPECT_TRUE(Send(kCallTargetInFront, &id));
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(log.Keys(), "b o b 09 p w 0D");

    log.lines.clear();
    EXPECT_TRUE(Send(kCallTargetInFront | kCallNoConfirmation));
    for (const auto& l : log.lines) EXPECT_FALSE(l.starts_with("choose")) << l;
    EXPECT_FALSE(engine.Busy());
}

TEST_F(KeyEngineTest, TargetInFrontNeedsNoFlag) {
    record.entryFlags = kEntryConfirm;
    ui.choice = {true, 42};
    // The frame is in front, not the target itself, so the comparison goes through the top-level
    // window.
    windows.foreground = kTargetFrame;
    EXPECT_TRUE(Send(0));
    EXPECT_FALSE(log.Has("sleep 300"));
}

TEST_F(KeyEngineTest, WindowMismatch) {
    record.matchFlags = kMatchWindowTitle;
    // The record expects "Another title" while the fake window is called "Login", which makes the
    // title check fail.
    record.targetBlock = BuildTargetBlock(kMatchWindowTitle, "", "Another title", "");
    const std::string question = "box 1024 Quillock: " + Text(ids::kMsgTargetMismatchContinue);

    ui.answers = {BoxAnswer::kNo};
    EXPECT_FALSE(Send());
    EXPECT_TRUE(log.Has(question));
    EXPECT_EQ(log.Keys(), "");

    log.lines.clear();
    ui.answers = {BoxAnswer::kYes};
    EXPECT_TRUE(Send());
    EXPECT_EQ(log.Keys(), "b o b 09 p w 0D");

    log.lines.clear();
    record.entryFlags = kEntryMismatchIsError;
    // The queued yes must not help: with this flag the box reports an error instead of asking, and
    // the send fails whatever the answer.
    ui.answers = {BoxAnswer::kYes};
    EXPECT_FALSE(Send());
    EXPECT_TRUE(log.Has("box 1024 Quillock: " + Text(ids::kMsgWrongTargetWindow)));
    EXPECT_EQ(log.Keys(), "");

    log.lines.clear();
    windows.title = "Another title";  // now it matches: no question at all
    // The error flag is still set, so it matters only once there is a mismatch.
    EXPECT_TRUE(Send());
    for (const auto& l : log.lines) EXPECT_FALSE(l.starts_with("box")) << l;
}

TEST_F(KeyEngineTest, PasswordFieldCheck) {
    const std::string question = "box 1024 Quillock: " + Text(ids::kMsgNotPasswordField);
    struct Case {
        FieldKind field;
        uint32_t entryFlags;
        uint32_t callFlags;
        bool alwaysCheck;
        bool asked;
    };
    // The entry's no-check flag wins even over the option. kCallCheckFieldIfOption makes the
    // question depend on the option; without that flag it is asked although the option is off.
    const Case cases[] = {
        {FieldKind::kPasswordField, 0, 0, false, false},
        {FieldKind::kOtherField, 0, 0, false, true},
        {FieldKind::kCannotTell, 0, 0, false, true},  // cannot tell counts as not a password field
        {FieldKind::kOtherField, kEntryNoPasswordFieldCheck, 0, true, false},
        {FieldKind::kOtherField, 0, kCallCheckFieldIfOption, false, false},
        {FieldKind::kOtherField, 0, kCallCheckFieldIfOption, true, true},
    };
    for (const auto& c : cases) {
        log.lines.clear();
        probe.kind = c.field;
        record.entryFlags = c.entryFlags;
        settings.values.alwaysCheckPasswordField = c.alwaysCheck;
        // Queued anew for each case: a case without a question leaves its answer unused, and an
        // empty queue would mean no and cut off the password.
        ui.answers = {BoxAnswer::kYes};
        EXPECT_TRUE(Send(kCallTargetInFront | c.callFlags));
        EXPECT_EQ(log.Has(question), c.asked) << static_cast<int>(c.field) << " " << c.callFlags;
        EXPECT_EQ(log.Keys(), "b o b 09 p w 0D");
    }

    // "No" stops before the password, and the result is still true.
    log.lines.clear();
    probe.kind = FieldKind::kOtherField;
    record.entryFlags = 0;
    settings.values.alwaysCheckPasswordField = false;
    ui.answers = {BoxAnswer::kNo};
    // True here means that the send ran, not that the password was typed; callers cannot tell the
    // two apart from the result.
    EXPECT_TRUE(Send());
    EXPECT_EQ(log.Keys(), "b o b 09");
    // After the box the focused window is brought back and the engine waits.
    const auto box = std::find(log.lines.begin(), log.lines.end(), question);
    ASSERT_NE(box, log.lines.end());
    EXPECT_EQ(*(box + 1), "foreground 1024");
    EXPECT_TRUE(std::find(box, log.lines.end(), "sleep 300") != log.lines.end());

    // With the confirmation shown and the option off, the confirmation is the answer.
    log.lines.clear();
    record.entryFlags = kEntryConfirm;
    ui.choice = {true, 42};
    // The queue is empty by now, so a question would be answered no and the password would be
    // missing from the keys.
    EXPECT_TRUE(Send());
    EXPECT_FALSE(log.Has(question));
    EXPECT_EQ(log.Keys(), "b o b 09 p w 0D");
}

TEST_F(KeyEngineTest, NoPasswordTokenNeverAsks) {
    probe.kind = FieldKind::kOtherField;
    record = Record("<USERNAME><_ENTER>");
    EXPECT_TRUE(Send());
    EXPECT_EQ(probe.calls, 0);
    record = Record("<USERNAME><PASSWORD>");
    record.password = {};
    EXPECT_TRUE(Send());
    EXPECT_EQ(probe.calls, 0);  // an empty password is not typed, so not checked
}

TEST_F(KeyEngineTest, WaitsWhileKeysAreHeld) {
    keys.heldPolls = 5;
    EXPECT_TRUE(Send());
    // One 10 ms sleep per poll that found keys held; the sixth poll succeeds and adds none.
    EXPECT_EQ(Count("sleep 10"), 5);
    // All polls come before the first key.
    const auto firstPoll = std::find(log.lines.begin(), log.lines.end(), "sleep 10");
    const auto begin = std::find(log.lines.begin(), log.lines.end(), "begin");
    EXPECT_LT(firstPoll, begin);
}

// The target closing or losing the focus part way: typing stops at once,
// nothing more goes anywhere, the user is told and the login is not done.
TEST_F(KeyEngineTest, TypingStopsWhenTheTargetGoesOrLosesTheFocus) {
    struct Case {
        const char* name;
        std::function<void()> lose;
    };
    const Case cases[] = {
        {"target closed", [this] { windows.targetGone = true; }},
        {"another window took the focus", [this] { windows.focus = kOther; }},
        {"focus nowhere", [this] { windows.focus = 0; }},
        {"held back by the key output", [this] { keys.holdBack = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        // Undoes what the previous case broke. sent has to restart at 0 as well, or the hook below
        // would not fire on the second key.
        windows.targetGone = false;
        windows.focus = kTarget;
        keys.holdBack = false;
        keys.sent = 0;
        // The loss strikes right after the second key, in the middle of the user name, so "b o" is
        // the whole output.
        keys.afterKey = [&](int sent) {
            if (sent == 2) c.lose();
        };
        EXPECT_FALSE(Send());
        EXPECT_EQ(log.Keys(), "b o") << "nothing after the loss";
        // Held-back keys count too, so 2 shows that the engine itself stopped and did not go on
        // sending keys into the void.
        EXPECT_EQ(keys.sent, 2);
        // The owner is 0, not the frame 1024 as in the other boxes, because the target may no
        // longer exist.
        EXPECT_TRUE(log.Has("box 0 Quillock: " + Text(qk::ids::kMsgTypingStopped)));
        // The box is the last line, so typing has already ended by the time the user is told.
        EXPECT_EQ(log.lines.back().substr(0, 4), "box ");
        EXPECT_EQ(keys.guarded, 0u);
        EXPECT_TRUE(std::find(log.lines.begin(), log.lines.end(), "end") < log.lines.end());
    }
}

// A login window that closes on the final Enter is no loss: nothing was left to type.
TEST_F(KeyEngineTest, TargetClosingAfterTheLastKeyIsNoStop) {
    keys.afterKey = [&](int sent) {
        // Three letters, Tab, two letters and Enter make seven keys, so the window goes away right
        // after the last one.
        if (sent == 7) windows.targetGone = true;  // b o b Tab p w Enter
    };
    EXPECT_TRUE(Send());
    EXPECT_EQ(log.Keys(), "b o b 09 p w 0D");
    EXPECT_FALSE(log.Has("box 0 Quillock: " + Text(qk::ids::kMsgTypingStopped)));
}

}  // namespace
