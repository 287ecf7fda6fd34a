#pragma once
// CKeyEngine: types a login into another program's window. One instance for
// the whole run; its only state is the busy flag, set while a login is sent.

#include <cstdint>
#include <string_view>

#include "sender/LoginRecord.h"
#include "sender/SenderServices.h"

namespace qk::sender {

class CKeyEngine {
public:
    // All borrowed for the engine's life. Windows of process `ownProcessId`
    // are never typed into.
    CKeyEngine(IWindowSystem& windows, IKeyOutput& keys, IFocusControl& focus, IPasswordFieldProbe& passwordProbe,
               ISenderUi& ui, ISleeper& sleeper, const ISenderSettings& settings, uint32_t ownProcessId)
        : m_windows(windows),
          m_keys(keys),
          m_focus(focus),
          m_passwordProbe(passwordProbe),
          m_ui(ui),
          m_sleeper(sleeper),
          m_settings(settings),
          m_ownProcessId(ownProcessId) {}

    // Types `record` into `target`. entryId: in, the login (with `kind`) to
    // preselect in the confirmation dialog; out, 0 or the other login the user
    // chose there. True when the sequence was played to its end or the user
    // declined at the password-field question; false when nothing was typed,
    // or when typing stopped because the target closed or lost the keyboard
    // focus (the user is told; nothing more is typed anywhere).
    bool SendLogin(WindowHandle target, const LoginRecord& record, uint32_t callFlags, uint32_t kind,
                   uint32_t& entryId);

    // Plays a sequence without user name and password (a note's text, the
    // keys after a web form) into the focused window.
    void PlaySequence(std::string_view sequence);

    // Reads one key (prefixes, then the key) at the start of `text` and presses
    // or types it unless `dry`; returns the bytes consumed (at least 1 for a
    // non-empty text).
    size_t SendKeys(std::string_view text, bool dry);
    void PressKey(uint32_t virtualKey, bool shift, bool alt, bool ctrl);
    void TypeCharacter(uint32_t character);
    void TypeCharOrKey(uint32_t character, bool shift = false, bool alt = false, bool ctrl = false);
    void FocusWindow(WindowHandle w);
    void WaitKeysReleased();
    BoxAnswer AskAtTarget(uint32_t textId, BoxStyle style);

    bool Busy() const { return m_busy != 0; }

private:
    // kDeclined: the user said no at the password-field question.
    enum class WalkEnd { kDone, kDeclined, kStopped };
    WalkEnd Walk(std::string_view sequence, std::string_view userName, const qk::SecureBuffer* password,
                 uint32_t callFlags, const LoginRecord* record, bool confirmed);
    bool PasswordFieldAccepted(const LoginRecord& record, uint32_t callFlags, bool confirmed);
    void PerKeyDelay();
    // Sleeps, but returns early once the guarded target is gone.
    void Wait(uint32_t ms);
    // The guarded target exists and holds the keyboard focus; false also
    // stops the typing for good (m_stopped).
    bool TargetHolds();
    bool TargetPresent() const;

    IWindowSystem& m_windows;
    IKeyOutput& m_keys;
    IFocusControl& m_focus;
    IPasswordFieldProbe& m_passwordProbe;
    ISenderUi& m_ui;
    ISleeper& m_sleeper;
    const ISenderSettings& m_settings;
    uint32_t m_ownProcessId;
    uint32_t m_busy = 0;
    WindowHandle m_guarded = 0;  // the window typed into, while a login is sent
    // The focus window last found inside the target: while it keeps the focus
    // the target is there (a child window cannot outlive its top-level window).
    mutable WindowHandle m_focusInTarget = 0;
    bool m_stopped = false;
};

}  // namespace qk::sender
