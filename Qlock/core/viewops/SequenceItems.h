#pragma once
// A key sequence read back into the key sequence editor's items, so that the
// editor's writer (keyseq/EditorItems.h) gives the same sequence again.

#include <string_view>
#include <vector>

#include "keyseq/EditorItems.h"

namespace qk::viewops {

// Consecutive plain characters become one text item; a named or modified
// key becomes a key item holding its virtual key.
std::vector<keyseq::EditorItem> ReadEditorItems(
    std::string_view sequence, const keyseq::IKeyboardLayout& layout = keyseq::CurrentKeyboardLayout());

}  // namespace qk::viewops
