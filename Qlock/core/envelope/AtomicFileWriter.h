#pragma once
// Replaces a file as a whole or not at all: the new contents go to a
// temporary file in the same folder, which is flushed to disk and then
// renamed over the old file (rename(2) is atomic within a file system). Until
// Commit succeeds the old file stays exactly as it was.

#include <string>

#include "envelope/FileOps.h"

namespace qk {

class CAtomicFileWriter {
public:
    // `ops` is borrowed; nullptr means the plain POSIX calls.
    explicit CAtomicFileWriter(std::string path, IFileOps* ops = nullptr);
    // An uncommitted temporary file is removed.
    ~CAtomicFileWriter();
    CAtomicFileWriter(const CAtomicFileWriter&) = delete;
    CAtomicFileWriter& operator=(const CAtomicFileWriter&) = delete;

    // Creates the temporary file beside the target (symbolic links are
    // followed, so the link keeps pointing at the database). A new file gets
    // mode 0600; a replaced one keeps its mode without write rights for group
    // and others and without set-id bits. Stale save copies beside it go first.
    // A target that is read-only (no write bit, or not writable by us) is
    // refused.
    bool Open();
    // Writes all bytes (retrying short writes); false on any failure.
    bool Write(const void* data, size_t size);
    // Flushes the file, renames it over the target, then flushes the folder
    // so that the rename itself survives a power cut.
    bool Commit();

    // The final path (after following symbolic links), valid after Open.
    const std::string& TargetPath() const { return m_target; }

private:
    void Discard();

    std::string m_path;
    std::string m_target;
    std::string m_temp;
    IFileOps* m_ops;
    int m_fd = -1;
    bool m_failed = false;
};

}  // namespace qk
