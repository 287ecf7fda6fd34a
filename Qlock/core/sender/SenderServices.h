#pragma once
// The services the key engine runs on. The X11 backend (platform/keysender)
// implements the keys, the focus and the password-field probe; the user
// interface implements the dialogs; the tests fake them all.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "keyseq/KeyboardLayout.h"
#include "targets/WindowSystem.h"

namespace qk::sender {

// Synthetic keyboard input. The engine does the waiting; these only send.
class IKeyOutput {
public:
    virtual ~IKeyOutput() = default;
    // Before a run of typing: every character of these texts that the active
    // layout lacks gets a key now, before any of them is pressed.
    virtual void BeginTyping(std::span<const std::string_view> texts) = 0;
    // After the run: keys lent to characters get their old meaning back.
    virtual void EndTyping() = 0;
    // Press Shift, Alt, Ctrl (those set, in this order), press and release the
    // key, release Shift, Alt, Ctrl in the same order. Code 0 does nothing.
    virtual void PressKey(uint32_t virtualKey, bool shift, bool alt, bool ctrl) = 0;
    // Types one character whatever the active layout is.
    virtual void TypeCharacter(uint32_t character) = 0;
    // None of Ctrl, Shift, Alt, Enter is held down.
    virtual bool KeysReleased() = 0;
    // The active layout, for characters that are pressed as keys.
    virtual const keyseq::IKeyboardLayout& Layout() const = 0;
    // While a target is set, each key is sent only if the keyboard focus is in
    // that window at the moment the key arrives; 0 ends the guard. A key held
    // back makes TargetLost() true until the next GuardTarget.
    virtual void GuardTarget(WindowHandle) {}
    virtual bool TargetLost() const { return false; }
};

// Keyboard focus inside another program's window.
class IFocusControl {
public:
    virtual ~IFocusControl() = default;
    virtual void SetFocus(WindowHandle w) = 0;
};

enum class FieldKind { kPasswordField, kOtherField, kCannotTell };

// Is the keyboard focus (inside window `focus`) in a password field?
class IPasswordFieldProbe {
public:
    virtual ~IPasswordFieldProbe() = default;
    virtual FieldKind Probe(WindowHandle focus) = 0;
};

enum class BoxStyle { kErrorOk, kQuestionYesNo, kWarningYesNo };
enum class BoxAnswer { kOk, kYes, kNo, kCancel };

struct LoginChoice {
    bool ok = false;
    uint32_t entryId = 0;
};

class ISenderUi {
public:
    virtual ~ISenderUi() = default;
    virtual BoxAnswer MessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                                 BoxStyle style) = 0;
    // The login tree dialog: logins of `kind`, `preselectedId` selected.
    virtual LoginChoice ChooseLogin(WindowHandle owner, uint32_t kind, uint32_t preselectedId) = 0;
};

class ISleeper {
public:
    virtual ~ISleeper() = default;
    virtual void Sleep(uint32_t ms) = 0;
    // Sleeps up to ms, looking every `poll` ms whether `goOn` still holds, and
    // returns as soon as it does not.
    virtual void SleepWhile(uint32_t ms, uint32_t poll, const std::function<bool()>& goOn) {
        for (uint32_t slept = 0; slept < ms && goOn(); slept += poll) Sleep(std::min(poll, ms - slept));
    }
};

// What a key engine types through, all borrowed for the engine's life.
struct KeyPlatform {
    IKeyOutput& keys;
    IFocusControl& focus;
    IPasswordFieldProbe& passwordProbe;
    ISleeper& sleeper;
};

// The options the engine reads at every call.
struct SenderSettings {
    uint32_t sendSpeed = 81;
    bool alwaysCheckPasswordField = false;
};

class ISenderSettings {
public:
    virtual ~ISenderSettings() = default;
    virtual SenderSettings Current() const = 0;
};

}  // namespace qk::sender
