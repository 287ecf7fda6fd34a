#pragma once
// Names of keys and tokens as stored in sequences and as shown to the user.

#include <cstdint>
#include <string>
#include <string_view>

#include "keyseq/KeyboardLayout.h"

namespace qk::keyseq {

// With `asCharacter` and a character code of 0x20 or above: the character
// itself (UTF-8). Otherwise the key table's name; otherwise the character the
// layout gives the virtual key when it lies in 0x21..0x7F; otherwise "".
std::string KeyName(uint32_t code, bool asCharacter, const IKeyboardLayout& layout = CurrentKeyboardLayout());

// Every "<" written as "<<>", so the text types as it stands.
std::string EscapeText(std::string_view text);

// The display name of an internal name (with `strip`, its brackets are removed
// first), looked up without regard to case; unchanged when it has none.
std::string DisplayName(std::string_view internalName, bool strip);

// The internal name of a display name: the first pair that matches without
// regard to case wins ("Tab" gives "TAB", never "_TAB"); unchanged when none does.
std::string InternalName(std::string_view displayName);

}  // namespace qk::keyseq
