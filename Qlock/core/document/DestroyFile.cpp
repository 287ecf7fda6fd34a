/*
 * Overwrites a file in place with three fill patterns, closes it and removes its name, showing
 * each step before carrying it out. The order matters: any failure returns at once, so a file that
 * could not be fully overwritten is not deleted. Writing and syncing go through the file
 * operations passed in, while opening, seeking, closing and deleting are direct system calls.
 */
#include "document/DestroyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/regular_file.h"
#include "common/resource_strings.h"
#include "rsc/string_ids.h"

namespace qk::doc {

namespace {

constexpr CDestroyStep kStarting{ids::kDestroyStarting, 10};
constexpr CDestroyStep kClosing{ids::kDestroyClosing, 65};
constexpr CDestroyStep kDeleting{ids::kDestroyDeleting, 80};
constexpr CDestroyStep kDone{ids::kDestroyDone, 100};

struct CPass {
    CDestroyStep step;
    uint8_t fill;
};
constexpr std::array<CPass, 3> kPasses = {{
    {{ids::kDestroyOverwriteAA, 25}, 0xAA},
    {{ids::kDestroyOverwrite55, 40}, 0x55},
    {{ids::kDestroyOverwrite00, 55}, 0x00},
}};

// The file is overwritten in pieces of this size.
constexpr size_t kPieceSize = 16;

void Show(IProgressWindow& progress, const CDestroyStep& step) {
    progress.AppendLine(LoadString(step.stringId));
    progress.SetPercent(step.percent);
}

// Overwrites all `length` bytes from the start with `fill`, then waits until
// the disk has them: without the flush the page cache would merge the three
// passes and only the last would ever be written.
bool OverwritePass(IFileOps& ops, int fd, off_t length, uint8_t fill) {
    // The previous pass left the offset at the end of the file, so each pass has to go back to the
    // start.
    if (::lseek(fd, 0, SEEK_SET) != 0) return false;
    std::array<uint8_t, kPieceSize> piece;
    piece.fill(fill);
    for (off_t done = 0; done < length;) {
        // The last piece is cut to what remains, so the file never grows: 40 bytes are written as
        // 16, 16 and 8.
        const size_t n = size_t(std::min<off_t>(off_t(kPieceSize), length - done));
        if (!WriteFully(ops, fd, piece.data(), n)) return false;
        done += off_t(n);
    }
    return ops.Sync(fd) == 0;
}

class CFileHandle {
public:
    // Opened without O_TRUNC: the old contents have to stay in place for the passes to write over
    // them.
    explicit CFileHandle(const std::string& path) : m_fd(qk::OpenRegularFile(path.c_str(), O_RDWR)) {}
    ~CFileHandle() { Close(); }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
    int Fd() const { return m_fd; }
    bool Close() {
        if (m_fd < 0) return true;
        const bool ok = ::close(m_fd) == 0;
        // Marked closed even when close reports an error, so the destructor does not close the
        // number again after it may have been given to another file.
        m_fd = -1;
        return ok;
    }

private:
    int m_fd;
};

}  // namespace

bool DestroyFile(const std::string& path, IProgressWindow& progress, IFileOps* ops) {
    IFileOps& fileOps = ops ? *ops : PosixFileOps();
    Show(progress, kStarting);
    progress.Pause(kDestroyStepPauseMs);

    CFileHandle file(path);
    struct stat info {};
    if (file.Fd() < 0 || ::fstat(file.Fd(), &info) != 0) return false;
    // An empty file has nothing to overwrite, so the progress goes straight from 10 to 65 percent.
    if (info.st_size != 0) {
        for (const CPass& pass : kPasses) {
            Show(progress, pass.step);
            if (!OverwritePass(fileOps, file.Fd(), info.st_size, pass.fill)) return false;
        }
    }
    progress.Pause(kDestroyStepPauseMs);

    Show(progress, kClosing);
    // Closed explicitly and not left to the destructor, so that a close error is noticed while the
    // file still has its name.
    if (!file.Close()) return false;
    progress.Pause(kDestroyStepPauseMs);

    Show(progress, kDeleting);
    if (::unlink(path.c_str()) != 0) return false;
    progress.Pause(kDestroyStepPauseMs);

    Show(progress, kDone);
    return true;
}

}  // namespace qk::doc
