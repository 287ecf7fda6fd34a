#pragma once
// The built-in US (QWERTY) layout: what the platform-free core and its tests
// use when no live layout is installed. It answers as the US layout of the
// system the sequences were first written for, control characters included
// (Ctrl with a letter key gives 1..26, Ctrl+Enter gives the line feed).

#include "keyseq/KeyboardLayout.h"

namespace qk::keyseq {

const IKeyboardLayout& UsKeyboardLayout();

}  // namespace qk::keyseq
