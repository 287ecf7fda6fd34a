#pragma once
// Destroying a database file: three overwrite passes (0xAA, 0x55, 0x00), each
// flushed to the disk before the next so that every pass really reaches it,
// then closing and deleting the file, reported step by step in a progress
// window.

#include <string>

#include "document/DocumentUi.h"
#include "envelope/FileOps.h"

namespace qk::doc {

// One progress line: its string number and the bar's percentage.
struct CDestroyStep {
    uint32_t stringId;
    int percent;
};

// The pause after every step but the last, and the time the window stays open.
inline constexpr int kDestroyStepPauseMs = 200;
inline constexpr int kDestroyWindowCloseMs = 4000;

// False when the file could not be opened, overwritten, flushed or deleted;
// the progress stops at the failing step. `ops` (nullptr = the plain calls)
// does the writing and flushing.
bool DestroyFile(const std::string& path, IProgressWindow& progress, IFileOps* ops = nullptr);

}  // namespace qk::doc
