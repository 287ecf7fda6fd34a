#pragma once
// Reading secrets without leaving copies: byte by byte from a descriptor
// (no stdio buffer keeps the line), and from the terminal with echo off.

#include "common/secure_buffer.h"

namespace qk::cli {

// One line (without its line end) from `fd`. False when the input ended
// before any byte of the line arrived.
bool ReadSecretLine(int fd, SecureBuffer& out);

// Shows `prompt` on the controlling terminal and reads one line with echo
// off; echo comes back even when the program is interrupted. False when
// there is no terminal or its input ended.
bool ReadFromTerminal(const char* prompt, SecureBuffer& out);

}  // namespace qk::cli
