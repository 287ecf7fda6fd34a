#pragma once
// The readers of the key sequence language: modifier prefixes, one key, and
// a pause. Each reads at the start of its text and says how many bytes it
// consumed; none of them ever looks past the text it is given.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "keyseq/KeyboardLayout.h"

namespace qk::keyseq {

struct Modifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
    bool forceKey = false;  // "<KST>": press as a virtual key, never type as a character

    bool Any() const { return shift || alt || ctrl || forceKey; }
    bool operator==(const Modifiers&) const = default;
};

struct ModifiersRead {
    Modifiers modifiers;
    size_t consumed = 0;
};

struct KeyRead {
    uint32_t code = 0;  // 0: no key
    size_t consumed = 0;
};

struct PauseRead {
    std::optional<uint32_t> ms;  // none: no pause
    size_t consumed = 0;         // 0 when the text does not begin with "<PAUSE>"
};

// Takes "<ALT>", "<CTRL>", "<SHIFT>" and "<KST>" while one of them is at the position.
ModifiersRead ReadModifiers(std::string_view text);

// One key at the start of `text`. With `whole` the text must hold that key and
// nothing else. With `raw` a character gives its own code (a Unicode code
// point); without it the virtual key that `layout` assigns to it (shift
// dropped), 0 when the layout cannot produce it. A bracketed single character
// that is not a key name ("<x>") reads as that character and consumes all of
// its brackets. Reads that give code 0 consume nothing, except a character the
// layout cannot produce, which consumes itself.
KeyRead ReadKey(std::string_view text, bool whole, bool raw, const IKeyboardLayout& layout = CurrentKeyboardLayout());

// "<PAUSE>" optionally followed by "<" milliseconds ">" (at most 5000). A
// bracketed part that is not exactly one unsigned number is consumed with no pause.
PauseRead ReadPause(std::string_view text);

struct SequenceKey {
    Modifiers modifiers;
    uint32_t code = 0;  // 0 when only prefixes were read (they ended the text)
    size_t consumed = 0;
};

// Modifier prefixes and one key in raw mode, as the sender reads a sequence.
// A position where no key can be read (a "<" with no ">" after it, or a bracketed
// name of more than one character that is not a key name) reads as the single
// character "<", so that every reader advances and the rest is typed as it stands.
SequenceKey ReadSequenceKey(std::string_view text);

}  // namespace qk::keyseq
