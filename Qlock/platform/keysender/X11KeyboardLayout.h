#pragma once
// The live keyboard layout of the X display behind the key sequence
// language's layout interface. Virtual keys follow the key caps of the
// active layout: "Z" is the key that gives z (on a German keyboard the one
// beside T). A key that has no virtual-key code of its own (such as the ö key)
// is named by its X keycode as kKeycodeKeyBase + keycode.

#include "keysender/XkbKeymap.h"
#include "keyseq/KeyboardLayout.h"

namespace qk::keysender {

inline constexpr uint32_t kKeycodeKeyBase = 0x10000;

class CX11KeyboardLayout final : public keyseq::IKeyboardLayout {
public:
    // The snapshot is borrowed; its owner refreshes it.
    explicit CX11KeyboardLayout(const CXkbKeymap& keymap) : m_keymap(keymap) {}

    std::optional<keyseq::LayoutKey> CharToKey(uint32_t character) const override;
    uint32_t KeyToChar(uint32_t virtualKey) const override;

    // The keycode a virtual key presses in the active layout; 0 when it has none.
    KeyCode KeycodeOf(uint32_t virtualKey) const;
    // The virtual key of a keycode (its first-level keysym), else kKeycodeKeyBase + keycode.
    uint32_t VirtualKeyOf(KeyCode keycode) const;

private:
    const CXkbKeymap& m_keymap;
};

}  // namespace qk::keysender
