#include "cli/WriterLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace qk::cli {

CWriterLock::~CWriterLock() {
    if (m_fd >= 0) ::close(m_fd);  // releases the lock
}

bool CWriterLock::Acquire(const std::string& path) {
    bool told = false;
    for (;;) {
        // Non-blocking: a FIFO or device must not hang here; the open that
        // follows refuses what is not a regular file.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return errno == ENOENT;
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            return true;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // A file system without locks: go on; the save still refuses to
            // replace a file that another program saved meanwhile.
            if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS) {
                ::close(fd);
                return true;
            }
            if (errno != EWOULDBLOCK) {
                const int error = errno;
                ::close(fd);
                errno = error;
                return false;
            }
            if (!told) std::fprintf(stderr, "quillock-cli: %s: waiting for another change to finish\n", path.c_str());
            told = true;
            if (::flock(fd, LOCK_EX) != 0) {
                const int error = errno;
                ::close(fd);
                errno = error;
                return false;
            }
        }
        struct stat now {};
        if (::stat(path.c_str(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino) {
            m_fd = fd;
            return true;
        }
        ::close(fd);  // replaced while we waited: lock the new file
    }
}

}  // namespace qk::cli
