#pragma once
// What a database file's surroundings may not do to it: save copies left by
// a save that was killed half way are removed, and a file that other users
// can change is pointed out once (a save then takes their rights away).

#include <sys/types.h>

#include <string>

#include "envelope/StorageUi.h"

namespace qk::storage {

// The temporary file of a save beside `target` is ".NAME.saving-XXXXXX". A
// save holds an exclusive flock on it while it runs.
std::string SaveCopyPattern(const std::string& target);

// Removes the save copies beside `target` that are ours (same owner, regular
// files) and that no running save holds; a copy being written is left alone.
void RemoveStaleSaveCopies(const std::string& target);

// The mode a save gives the new file: the old file's, without write rights
// for group and others and without set-id bits.
mode_t SavedFileMode(mode_t oldMode);

// True when the open file can be changed by someone else: writable by its
// group or by everyone, or owned by another user.
bool OthersCanChange(int fd);
// Message 1285 the first time in this run that `path` is opened so.
void WarnOnceIfOthersCanChange(int fd, const std::string& path, IStorageUi& ui);

}  // namespace qk::storage
