#pragma once
// Synthetic keyboard input on X11 through the XTEST extension.
//
// A character is typed as the keysym it is, whatever the active layout: a
// character the layout has is typed with its key and the modifiers its level
// needs (with the locks of the moment taken into account); any other gets a
// lent keycode (LentKeycodes.h), mapped before the text is typed. Modifier
// keys the user holds are never released by us; the engine waits for them.

#include <memory>
#include <string>

#include "keysender/ClientBarrier.h"
#include "keysender/LentKeycodes.h"
#include "keysender/X11KeyboardLayout.h"
#include "keysender/XkbKeymap.h"
#include "sender/SenderServices.h"
#include "x11/XHandles.h"

namespace qk::keysender {

class CX11KeyOutput final : public sender::IKeyOutput {
public:
    // Opens its own connection to $DISPLAY; IsConnected() tells whether it and
    // the XTEST and XKB extensions are there.
    CX11KeyOutput();
    ~CX11KeyOutput() override;

    bool IsConnected() const { return m_ready; }

    void BeginTyping(std::span<const std::string_view> texts) override;
    void EndTyping() override;
    void PressKey(uint32_t virtualKey, bool shift, bool alt, bool ctrl) override;
    void TypeCharacter(uint32_t character) override;
    bool KeysReleased() override;
    const keyseq::IKeyboardLayout& Layout() const override { return m_layout; }
    // The focus check and a key's events go to the server under one grab, so
    // no other client can move the focus between the check and the key.
    void GuardTarget(WindowHandle target) override;
    bool TargetLost() const override { return m_lost; }

    // Re-reads the keyboard map (after the user switched layouts, say).
    void Reload();

private:
    void Tap(KeyCode keycode, unsigned mods);
    void Key(KeyCode keycode, bool down);
    // Presses the modifiers, presses and releases the key, releases the
    // modifiers; nothing when the guarded target does not hold the focus.
    void SendKey(const std::vector<KeyCode>& held, KeyCode keycode);
    bool FocusInGuardedTarget();
    std::optional<KeyChoice> LentKeyFor(KeySym keysym);

    // When the focused client does not answer the ping, it gets this long to
    // read what was sent. Qt programs here need under 5 ms (a 5 ms wait already
    // typed the benchmark's text exactly); the rest is margin for busy clients.
    static constexpr std::chrono::milliseconds kSettleFallback{30};

    void Settle();

    x11::DisplayPtr m_display;
    bool m_ready = false;
    CClientBarrier m_barrier;
    CXkbKeymap m_keymap;
    CX11KeyboardLayout m_layout{m_keymap};
    std::unique_ptr<CLentKeycodes> m_lent;
    // Keysyms the current text needs and the layout lacks, in first-use order.
    std::vector<KeySym> m_needed;
    Window m_guard = None;
    Window m_focusInGuard = None;  // the focus window last found inside m_guard
    bool m_lost = false;
};

}  // namespace qk::keysender
