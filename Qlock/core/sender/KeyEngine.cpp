#include "sender/KeyEngine.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/resource_strings.h"
#include "keyseq/KeyReader.h"
#include "keyseq/KeyTable.h"
#include "keyseq/SequenceToken.h"
#include "keyseq/Utf8.h"
#include "keyseq/VirtualKeys.h"
#include "rsc/string_ids.h"
#include "sender/SenderFlags.h"
#include "targets/WindowIdentity.h"

namespace qk::sender {

namespace {

class BusyScope {
public:
    explicit BusyScope(uint32_t& busy) : m_busy(busy) { m_busy = 1; }
    ~BusyScope() { m_busy = 0; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    uint32_t& m_busy;
};

class TypingScope {
public:
    TypingScope(IKeyOutput& keys, std::span<const std::string_view> texts, WindowHandle target = 0) : m_keys(keys) {
        m_keys.BeginTyping(texts);
        m_keys.GuardTarget(target);
    }
    ~TypingScope() {
        m_keys.GuardTarget(0);
        m_keys.EndTyping();
    }
    TypingScope(const TypingScope&) = delete;
    TypingScope& operator=(const TypingScope&) = delete;

private:
    IKeyOutput& m_keys;
};

// Sets the guarded target for one login and clears it and the stop after.
class GuardScope {
public:
    GuardScope(WindowHandle& guarded, WindowHandle& focusInTarget, bool& stopped, WindowHandle target)
        : m_guarded(guarded), m_focusInTarget(focusInTarget), m_stopped(stopped) {
        m_guarded = target;
        m_focusInTarget = 0;
        m_stopped = false;
    }
    ~GuardScope() {
        m_guarded = 0;
        m_focusInTarget = 0;
        m_stopped = false;
    }
    GuardScope(const GuardScope&) = delete;
    GuardScope& operator=(const GuardScope&) = delete;

private:
    WindowHandle& m_guarded;
    WindowHandle& m_focusInTarget;
    bool& m_stopped;
};

// The application's title: string 128 up to its first line break.
std::string AppTitle() {
    const std::string s = qk::LoadString(qk::ids::kAppTitle);
    return s.substr(0, s.find('\n'));
}

}  // namespace

void CKeyEngine::PerKeyDelay() {
    if (const uint32_t ms = sender::PerKeyDelay(m_settings.Current().sendSpeed)) Wait(ms);
}

bool CKeyEngine::TargetPresent() const {
    if (!m_guarded) return true;
    IWindowSystem& ws = m_windows;
    const WindowHandle focus = ws.FocusWindow();
    if (!focus) return false;
    if (focus == m_focusInTarget) return true;
    if (!ws.IsWindow(m_guarded) || ws.TopLevelWindow(focus) != ws.TopLevelWindow(m_guarded)) return false;
    m_focusInTarget = focus;
    return true;
}

bool CKeyEngine::TargetHolds() {
    if (!m_stopped && (m_keys.TargetLost() || !TargetPresent())) m_stopped = true;
    return !m_stopped;
}

void CKeyEngine::Wait(uint32_t ms) {
    if (!m_guarded) {
        m_sleeper.Sleep(ms);
        return;
    }
    // A wait after the last key may see the window go (a login window closes
    // on Enter): that is no stop; the next key, if any, is.
    m_sleeper.SleepWhile(ms, kTargetPoll, [this] { return TargetPresent(); });
}

void CKeyEngine::PressKey(uint32_t virtualKey, bool shift, bool alt, bool ctrl) {
    if (virtualKey == 0) return;
    PerKeyDelay();
    if (!TargetHolds()) return;
    m_keys.PressKey(virtualKey, shift, alt, ctrl);
    if (m_keys.TargetLost()) m_stopped = true;  // held back: the focus left in between
}

void CKeyEngine::TypeCharacter(uint32_t character) {
    PerKeyDelay();
    if (!TargetHolds()) return;
    m_keys.TypeCharacter(character);
    if (m_keys.TargetLost()) m_stopped = true;
}

void CKeyEngine::TypeCharOrKey(uint32_t character, bool shift, bool alt, bool ctrl) {
    if (character >= 0x20 && !shift && !alt && !ctrl) {
        TypeCharacter(character);
        return;
    }
    const auto key = m_keys.Layout().CharToKey(character);
    if (!key) return;  // the layout cannot produce it
    // The layout's own Ctrl and Alt needs are dropped: line feed is Ctrl+Enter
    // in the layout but must arrive as a plain Enter.
    PressKey(key->virtualKey, shift || key->shift, alt, ctrl);
}

size_t CKeyEngine::SendKeys(std::string_view text, bool dry) {
    const keyseq::SequenceKey k = keyseq::ReadSequenceKey(text);
    if (k.code == 0 || dry) return k.consumed;
    const keyseq::Modifiers& m = k.modifiers;
    if (k.code >= 0x20 && !m.forceKey) {
        // A character with Ctrl, Alt or Shift prefixes is pressed as its key
        // with them held ("<CTRL><ALT>x" is Ctrl+Alt+X); a bare one is typed.
        TypeCharOrKey(k.code, m.shift, m.alt, m.ctrl);
    } else {
        PressKey(k.code, m.shift, m.alt, m.ctrl);
    }
    if (k.code == vk::kReturn)
        Wait(kWaitAfterEnter);
    else if (k.code == vk::kTab)
        Wait(kWaitAfterTab);
    else if (m.ctrl || m.alt)
        Wait(kWaitAfterCtrlAlt);
    return k.consumed;
}

void CKeyEngine::FocusWindow(WindowHandle w) {
    IWindowSystem& ws = m_windows;
    // A child window is one inside its application's top-level window; the
    // window manager's frame around a top-level window is no parent here.
    auto isChild = [&ws](WindowHandle x) { return x && ws.TopLevelWindow(x) != x; };
    if (isChild(w)) {
        const WindowHandle parent = ws.Parent(w);
        if (isChild(parent))
            if (const WindowHandle grandparent = ws.Parent(parent)) m_focus.SetFocus(grandparent);
        if (parent) m_focus.SetFocus(parent);
    }
    m_focus.SetFocus(w);
}

void CKeyEngine::WaitKeysReleased() {
    // Keys the user still holds (the hot key's Ctrl+Shift, say) would mix with
    // the synthetic ones; they are waited for, never released for the user.
    while (!m_keys.KeysReleased()) m_sleeper.Sleep(kKeysReleasedPoll);
}

BoxAnswer CKeyEngine::AskAtTarget(uint32_t textId, BoxStyle style) {
    IWindowSystem& ws = m_windows;
    const WindowHandle focused = ws.FocusWindow();
    const BoxAnswer answer =
        m_ui.MessageBox(focused ? ws.FrameWindow(focused) : 0, qk::LoadString(textId), AppTitle(), style);
    if (focused && ws.IsWindow(focused)) {
        ws.SetForegroundWindow(ws.FrameWindow(focused));
        FocusWindow(focused);
    }
    m_sleeper.Sleep(kWaitAfterQuestion);
    WaitKeysReleased();
    return answer;
}

bool CKeyEngine::PasswordFieldAccepted(const LoginRecord& record, uint32_t callFlags, bool confirmed) {
    const bool alwaysCheck = m_settings.Current().alwaysCheckPasswordField;
    if (record.entryFlags & kEntryNoPasswordFieldCheck) return true;
    if ((callFlags & kCallCheckFieldIfOption) && !alwaysCheck) return true;
    // Where the probe cannot tell (no accessibility in the target), the field
    // counts as not a password field: the user is asked rather than typed at blindly.
    if (m_passwordProbe.Probe(m_windows.FocusWindow()) == FieldKind::kPasswordField) return true;
    if (confirmed && !alwaysCheck) return true;  // the confirmation was the answer
    return AskAtTarget(qk::ids::kMsgNotPasswordField, BoxStyle::kWarningYesNo) == BoxAnswer::kYes;
}

CKeyEngine::WalkEnd CKeyEngine::Walk(std::string_view seq, std::string_view userName, const qk::SecureBuffer* password,
                                     uint32_t callFlags, const LoginRecord* record, bool confirmed) {
    using K = keyseq::SequenceTokenKind;
    const bool passwordOnly = (callFlags & kCallPasswordOnly) != 0;
    const bool keysSkipped = (callFlags & (kCallPasswordOnly | kCallUserNameOnly)) != 0;
    while (!seq.empty()) {
        if (m_stopped) return WalkEnd::kStopped;
        const keyseq::SequenceToken t = keyseq::MatchSequenceToken(seq);
        size_t step = t.consumed;
        switch (t.kind) {
        case K::kUserName:
            if (!passwordOnly)
                for (std::string_view rest = userName; !rest.empty() && !m_stopped;)
                    rest.remove_prefix(SendKeys(rest, false));
            break;
        case K::kPause:
            if (t.pause.ms.value_or(0) > 0 && !keysSkipped) Wait(*t.pause.ms);
            break;
        case K::kTab:
            if (!keysSkipped) TypeCharOrKey(keyseq::kTabChar);
            break;
        case K::kEnter:
            if (!keysSkipped) TypeCharOrKey(keyseq::kEnterChar);
            break;
        case K::kPassword:
            if (password && !password->empty() && !(callFlags & kCallUserNameOnly)) {
                Wait(kWaitBeforePassword);
                if (!TargetHolds()) return WalkEnd::kStopped;
                if (!PasswordFieldAccepted(*record, callFlags, confirmed)) return WalkEnd::kDeclined;
                for (std::string_view rest = password->view(); !rest.empty() && !m_stopped;) {
                    const keyseq::Utf8Char c = keyseq::DecodeUtf8Char(rest);
                    TypeCharOrKey(c.code);
                    rest.remove_prefix(c.length);
                }
            }
            break;
        case K::kKey:
            step = SendKeys(seq, keysSkipped);
            break;
        }
        seq.remove_prefix(step);
    }
    return m_stopped ? WalkEnd::kStopped : WalkEnd::kDone;
}

void CKeyEngine::PlaySequence(std::string_view sequence) {
    const std::array<std::string_view, 1> texts{sequence};
    TypingScope typing(m_keys, texts);
    Walk(sequence, {}, nullptr, 0, nullptr, false);
}

bool CKeyEngine::SendLogin(WindowHandle target, const LoginRecord& record, uint32_t callFlags, uint32_t kind,
                           uint32_t& entryId) {
    IWindowSystem& ws = m_windows;
    const uint32_t preselected = entryId;
    entryId = 0;
    if (!target) return false;
    BusyScope busy(m_busy);

    const WindowHandle foreground = ws.ForegroundWindow();
    if (foreground && ws.TopLevelWindow(target) == ws.TopLevelWindow(foreground)) callFlags |= kCallTargetInFront;

    // X11 has one input focus and one layout state per seat: attaching to the
    // target's input and switching to its layout have nothing to do here. A
    // vanished window is the failed attachment; this process's own windows are refused.
    if (!ws.IsWindow(target)) return false;
    if (m_ownProcessId && ws.ProcessId(target) == m_ownProcessId) return false;

    ws.SetForegroundWindow(ws.FrameWindow(target));
    FocusWindow(target);
    WaitKeysReleased();

    bool confirmed = false;
    if ((record.entryFlags & kEntryConfirm) && !(callFlags & (kCallNoConfirmation | kCallUserNameOnly))) {
        if (!(callFlags & kCallTargetInFront)) m_sleeper.Sleep(kWaitBeforeConfirmation);
        const LoginChoice choice = m_ui.ChooseLogin(ws.FrameWindow(target), kind, preselected);
        if (!choice.ok) return false;
        if (choice.entryId != preselected) {
            WaitKeysReleased();
            entryId = choice.entryId;
            return false;
        }
        confirmed = true;
    }

    if (!WindowMatchesTarget(ws, target, record.matchFlags, record.targetBlock, record.entryFlags)) {
        if (record.entryFlags & kEntryMismatchIsError) {
            AskAtTarget(qk::ids::kMsgWrongTargetWindow, BoxStyle::kErrorOk);
            return false;
        }
        if (AskAtTarget(qk::ids::kMsgTargetMismatchContinue, BoxStyle::kQuestionYesNo) != BoxAnswer::kYes) return false;
    }

    const std::string userName = record.userName;
    const std::string sequence = record.keySequence;
    const qk::SecureBuffer password = record.password;
    FocusWindow(target);
    m_sleeper.Sleep(kWaitBeforeFirstKey);

    const std::array<std::string_view, 3> texts{userName, sequence, password.view()};
    WalkEnd end;
    {
        // From the first key on, the target must exist and hold the focus.
        GuardScope guard(m_guarded, m_focusInTarget, m_stopped, target);
        TypingScope typing(m_keys, texts, target);
        end = Walk(sequence, userName, &password, callFlags, &record, confirmed);
    }
    if (end == WalkEnd::kStopped) {
        m_ui.MessageBox(0, qk::LoadString(qk::ids::kMsgTypingStopped), AppTitle(), BoxStyle::kErrorOk);
        return false;
    }
    return true;
}

}  // namespace qk::sender
