#include "envelope/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "envelope/FileSafety.h"

namespace qk {

namespace {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The path itself, or for a symbolic link the file it finally points at.
std::string ResolveTarget(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace

CAtomicFileWriter::CAtomicFileWriter(std::string path, IFileOps* ops)
    : m_path(std::move(path)), m_ops(ops ? ops : &PosixFileOps()) {}

CAtomicFileWriter::~CAtomicFileWriter() { Discard(); }

bool CAtomicFileWriter::Open() {
    m_target = ResolveTarget(m_path);
    // A file made read-only stays as it is: renaming over it would replace it
    // all the same (and root passes every access check, so the mode decides).
    struct stat existing;
    if (::stat(m_target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        ((existing.st_mode & 0222) == 0 || ::access(m_target.c_str(), W_OK) != 0)) {
        errno = EACCES;
        return false;
    }
    qk::storage::RemoveStaleSaveCopies(m_target);
    const std::string pattern = qk::storage::SaveCopyPattern(m_target);
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    m_fd = ::mkostemp(buffer.data(), O_CLOEXEC);  // mode 0600
    if (m_fd < 0) return false;
    m_temp = buffer.data();
    // Held until the copy is renamed or removed: the next save or open knows
    // this copy is being written and leaves it alone.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    struct stat old;
    if (::stat(m_target.c_str(), &old) == 0) ::fchmod(m_fd, qk::storage::SavedFileMode(old.st_mode));
    return true;
}

bool CAtomicFileWriter::Write(const void* data, size_t size) {
    if (m_fd < 0 || m_failed) return false;
    if (!WriteFully(*m_ops, m_fd, data, size)) m_failed = true;
    return !m_failed;
}

bool CAtomicFileWriter::Commit() {
    if (m_fd < 0 || m_failed) return false;
    if (m_ops->Sync(m_fd) != 0) {
        m_failed = true;
        return false;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 || ::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        m_failed = true;
        return false;
    }
    m_temp.clear();
    // The new name is durable only once the folder itself is flushed.
    const int dir = ::open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        m_ops->Sync(dir);
        ::close(dir);
    }
    return true;
}

void CAtomicFileWriter::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

}  // namespace qk
