#include "keysender/X11KeyOutput.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <thread>

#include "common/secure_buffer.h"
#include "keyseq/Utf8.h"
#include "x11/VirtualKeyKeysyms.h"

namespace qk::keysender {

namespace {

// The modifiers of PressKey, pressed in this order and released in the same order.
constexpr std::array<KeySym, 3> kShiftAltCtrl{XK_Shift_L, XK_Alt_L, XK_Control_L};

}  // namespace

CX11KeyOutput::CX11KeyOutput() : m_display(XOpenDisplay(nullptr)) {
    if (!m_display) return;
    int event = 0, error = 0, major = 0, minor = 0;
    int xkbOpcode = 0, xkbMajor = XkbMajorVersion, xkbMinor = XkbMinorVersion;
    if (!XTestQueryExtension(m_display.get(), &event, &error, &major, &minor)) return;
    if (!XkbQueryExtension(m_display.get(), &xkbOpcode, &event, &error, &xkbMajor, &xkbMinor)) return;
    m_lent = std::make_unique<CLentKeycodes>(m_display.get(), [this] { Settle(); });
    Reload();
    m_ready = true;
}

CX11KeyOutput::~CX11KeyOutput() {
    if (m_lent) m_lent->GiveBack();
}

void CX11KeyOutput::Settle() {
    XSync(m_display.get(), False);
    if (!m_barrier.Wait()) std::this_thread::sleep_for(kSettleFallback);
}

void CX11KeyOutput::Reload() { m_keymap.Load(m_display.get()); }

void CX11KeyOutput::Key(KeyCode keycode, bool down) {
    // A press of a lent key: the next change of lent keys waits for the client.
    if (m_lent->IsLent(keycode)) m_lent->MarkPressed();
    XTestFakeKeyEvent(m_display.get(), keycode, down ? True : False, CurrentTime);
}

void CX11KeyOutput::Tap(KeyCode keycode, unsigned mods) {
    std::vector<KeyCode> held;
    for (int i = 0; i < 8; ++i)
        if (mods & (1u << i))
            if (KeyCode kc = m_keymap.ModifierKey(i)) held.push_back(kc);
    SendKey(held, keycode);
}

void CX11KeyOutput::GuardTarget(WindowHandle target) {
    m_guard = static_cast<Window>(target);
    m_focusInGuard = None;
    m_lost = false;
}

namespace {

// The child of the root that holds w (the window manager's frame, or w
// itself), None when w is gone.
Window TopAncestor(Display* d, Window w) {
    x11::CXErrorTrap trap(d);
    for (int depth = 0; depth < 64 && w != None; ++depth) {
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count)) return None;
        if (children) XFree(children);
        if (parent == root || parent == None) return w;
        w = parent;
    }
    return None;
}

}  // namespace

bool CX11KeyOutput::FocusInGuardedTarget() {
    Display* d = m_display.get();
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    if (focus == None || focus == PointerRoot) return false;
    // The same focus window as at the last key: still inside the target (a
    // child window goes with its parent). Otherwise the windows are walked.
    if (focus == m_focusInGuard) return true;
    const Window top = TopAncestor(d, focus);
    if (top == None || top != TopAncestor(d, m_guard)) return false;
    m_focusInGuard = focus;
    return true;
}

void CX11KeyOutput::SendKey(const std::vector<KeyCode>& held, KeyCode keycode) {
    Display* d = m_display.get();
    if (m_guard != None) {
        if (m_lost) return;
        XGrabServer(d);
        if (!FocusInGuardedTarget()) {
            m_lost = true;
            XUngrabServer(d);
            XFlush(d);
            return;
        }
    }
    for (KeyCode kc : held) Key(kc, true);
    Key(keycode, true);
    Key(keycode, false);
    for (KeyCode kc : held) Key(kc, false);
    if (m_guard != None) XUngrabServer(d);
    XFlush(d);
}

void CX11KeyOutput::BeginTyping(std::span<const std::string_view> texts) {
    if (!m_ready) return;
    Reload();
    // Lend keycodes only to what the layout lacks; there are spare keycodes
    // only where the map leaves some empty.
    // Four characters to a lent key need a third-level modifier key, and no
    // Caps Lock (which clients apply to keys whose type ignores it).
    const bool fourLevels =
        m_keymap.FourLevelType() >= 0 && m_keymap.ModifierKey(Mod5MapIndex) && !m_keymap.CapsLockOn();
    m_lent->SetFree(m_keymap.UnusedKeycodes(), fourLevels ? m_keymap.FourLevelType() : -1);
    m_needed.clear();
    for (std::string_view text : texts) {
        while (!text.empty()) {
            const keyseq::Utf8Char c = keyseq::DecodeUtf8Char(text);
            text.remove_prefix(c.length);
            if (c.code < 0x20 || m_keymap.FindCharacter(c.code)) continue;
            const KeySym ks = xkb_utf32_to_keysym(c.code);
            if (ks != NoSymbol && std::find(m_needed.begin(), m_needed.end(), ks) == m_needed.end())
                m_needed.push_back(ks);
        }
    }
    if (!m_needed.empty() && !m_lent->Lend(m_needed)) Reload();
}

void CX11KeyOutput::EndTyping() {
    if (!m_ready) return;
    XSync(m_display.get(), False);
    m_lent->GiveBack();
    // The list may hold characters of a password: wipe it.
    if (!m_needed.empty()) qk::SecureWipe(m_needed.data(), m_needed.size() * sizeof(KeySym));
    m_needed.clear();
    Reload();
}

std::optional<KeyChoice> CX11KeyOutput::LentKeyFor(KeySym keysym) {
    if (!m_lent->Find(keysym)) {
        // Not lent yet (more characters than spare keycodes, or typed outside
        // BeginTyping): lend this one and as many of the following ones as fit.
        std::vector<KeySym> next{keysym};
        auto at = std::find(m_needed.begin(), m_needed.end(), keysym);
        if (at != m_needed.end()) next.insert(next.end(), at + 1, m_needed.end());
        if (!m_lent->Lend(next)) Reload();
    }
    if (!m_lent->Find(keysym)) return std::nullopt;
    return m_keymap.FindKeysym(keysym);
}

void CX11KeyOutput::TypeCharacter(uint32_t character) {
    if (!m_ready) return;
    auto key = m_keymap.FindCharacter(character);
    if (!key) {
        const KeySym ks = xkb_utf32_to_keysym(character);
        if (ks == NoSymbol) return;
        key = LentKeyFor(ks);
        if (!key) return;  // no keycode could be lent
    }
    Tap(key->keycode, key->mods);
}

void CX11KeyOutput::PressKey(uint32_t virtualKey, bool shift, bool alt, bool ctrl) {
    if (!m_ready || virtualKey == 0) return;
    KeyCode keycode = m_layout.KeycodeOf(virtualKey);
    if (!keycode) {
        // A key the layout has no keycode for (a Latin letter on a Cyrillic
        // layout, say) is pressed through a lent keycode.
        const KeySym ks = x11::VirtualKeyToKeysym(virtualKey);
        if (ks == NoSymbol) return;
        const auto lent = LentKeyFor(ks);
        if (!lent) return;
        keycode = lent->keycode;
    }
    const std::array<bool, 3> wanted{shift, alt, ctrl};
    std::vector<KeyCode> held;
    for (size_t i = 0; i < kShiftAltCtrl.size(); ++i) {
        if (!wanted[i]) continue;
        const auto mod = m_keymap.FindKeysym(kShiftAltCtrl[i]);
        if (mod) held.push_back(mod->keycode);
    }
    SendKey(held, keycode);
}

bool CX11KeyOutput::KeysReleased() {
    if (!m_ready) return true;
    char keys[32] = {};
    XQueryKeymap(m_display.get(), keys);
    const auto watched = m_keymap.KeycodesOf({XK_Control_L, XK_Control_R, XK_Shift_L, XK_Shift_R, XK_Alt_L, XK_Alt_R,
                                              XK_Meta_L, XK_Meta_R, XK_ISO_Level3_Shift, XK_Return, XK_KP_Enter});
    for (KeyCode kc : watched)
        if (keys[kc / 8] & (1 << (kc % 8))) return false;
    return true;
}

}  // namespace qk::keysender
