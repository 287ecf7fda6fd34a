#pragma once
// One writer at a time per database file: a command that changes a file holds
// an exclusive flock on it from before it reads the file until it has saved,
// so two quillock-cli runs at once cannot lose each other's changes. A save
// replaces the file by renaming a new one over it, so the lock is taken on
// the file the path names once the lock is held (a writer that waited on the
// replaced file tries again on the new one). Where the file system has no
// locks, the document's own check remains: a save does not replace a file
// that changed after it was read.

#include <string>

namespace qk::cli {

class CWriterLock {
public:
    CWriterLock() = default;
    ~CWriterLock();
    CWriterLock(const CWriterLock&) = delete;
    CWriterLock& operator=(const CWriterLock&) = delete;

    // Waits for other writers of `path` (saying so once on standard error).
    // A path that names no file yet needs no lock: true. False, with errno
    // set, when the file exists but cannot be locked.
    bool Acquire(const std::string& path);

private:
    int m_fd = -1;
};

}  // namespace qk::cli
