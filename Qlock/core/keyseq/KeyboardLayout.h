#pragma once
// The two questions the key sequence language asks of a keyboard layout.
// The core and its tests use the built-in US layout; the X11 layer installs
// the live layout of the display behind the same interface.
//
// Characters are Unicode code points: stored texts are UTF-8 byte strings.

#include <cstdint>
#include <optional>

namespace qk::keyseq {

// A key of the layout and the modifiers it must be pressed with to give a character.
struct LayoutKey {
    uint32_t virtualKey = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

class IKeyboardLayout {
public:
    virtual ~IKeyboardLayout() = default;
    // The key that produces `character`; nullopt when the layout cannot produce it.
    virtual std::optional<LayoutKey> CharToKey(uint32_t character) const = 0;
    // The character of the key without modifiers (letters in upper case, as
    // their key caps show them); 0 when the key gives none.
    virtual uint32_t KeyToChar(uint32_t virtualKey) const = 0;
};

// The process-wide layout (borrowed; must outlive its use). nullptr restores the
// built-in US layout.
void SetKeyboardLayout(const IKeyboardLayout* layout);
const IKeyboardLayout& CurrentKeyboardLayout();

}  // namespace qk::keyseq
