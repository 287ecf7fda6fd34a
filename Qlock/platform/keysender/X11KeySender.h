#pragma once
// The key engine's X11 services in one piece: keys, focus, the password-field
// probe and the clock, over a window system and accessibility bus the caller
// owns. The caller adds its dialogs and options and builds the engine.

#include <unistd.h>

#include <memory>

#include "keysender/AtspiPasswordProbe.h"
#include "keysender/SystemSleeper.h"
#include "keysender/X11FocusControl.h"
#include "keysender/X11KeyOutput.h"
#include "sender/KeyEngine.h"

namespace qk::keysender {

class CX11KeySender {
public:
    // Both borrowed; they must outlive this.
    CX11KeySender(IWindowSystem& windows, const CAccessibleFocus& accessible)
        : m_windows(windows), m_focus(windows), m_probe(windows, accessible) {}

    bool IsConnected() const { return m_keys.IsConnected(); }
    CX11KeyOutput& Keys() { return m_keys; }
    CX11FocusControl& Focus() { return m_focus; }
    CAtspiPasswordProbe& PasswordProbe() { return m_probe; }
    sender::KeyPlatform Platform() { return {m_keys, m_focus, m_probe, m_sleeper}; }

    // The services for a CKeyEngine; windows of this process are refused.
    // The key engine typing through this sender, with the user's questions and settings.
    std::unique_ptr<sender::CKeyEngine> MakeKeyEngine(sender::ISenderUi& ui, const sender::ISenderSettings& settings) {
        return std::make_unique<sender::CKeyEngine>(m_windows, m_keys, m_focus, m_probe, ui, m_sleeper, settings,
                                                    static_cast<uint32_t>(getpid()));
    }

private:
    IWindowSystem& m_windows;
    CX11KeyOutput m_keys;
    CX11FocusControl m_focus;
    CAtspiPasswordProbe m_probe;
    CSystemSleeper m_sleeper;
};

}  // namespace qk::keysender
