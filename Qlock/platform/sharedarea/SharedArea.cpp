#include "sharedarea/SharedArea.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace qk {

namespace {

class CUniqueFd {
public:
    explicit CUniqueFd(int fd = -1) : m_fd(fd) {}
    ~CUniqueFd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CUniqueFd(const CUniqueFd&) = delete;
    CUniqueFd& operator=(const CUniqueFd&) = delete;
    int Get() const { return m_fd; }
    int Release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// A folder that only this user can enter and change: anything else could let
// another user swap or read the area.
bool IsPrivateFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

int OpenAreaFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

// The area is free when nobody holds a lock on it; the probe takes and keeps
// the exclusive lock when it succeeds.
bool TryExclusive(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

}  // namespace

std::string CSharedArea::Folder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && IsPrivateFolder(runtime)) return runtime;
    const std::string fallback = "/tmp/quillock-" + std::to_string(::geteuid());
    if (::mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return IsPrivateFolder(fallback) ? fallback : std::string();
}

CSharedArea::OpenResult CSharedArea::CreateOrOpen(std::string_view name) {
    OpenResult result;
    const std::string folder = Folder();
    if (folder.empty()) {
        result.error = EACCES;
        return result;
    }
    const std::string path = folder + "/" + std::string(name);

    // Openers take turns on a guard file, so that "free, so clear it and hold
    // it shared" is one step: flock's change from exclusive to shared is not atomic.
    CUniqueFd guard(OpenAreaFile(path + ".guard"));
    CUniqueFd fd(OpenAreaFile(path));
    if (guard.Get() < 0 || fd.Get() < 0 || ::flock(guard.Get(), LOCK_EX) != 0) {
        result.error = errno;
        return result;
    }
    result.existed = !TryExclusive(fd.Get());
    if (!result.existed) {
        // Whatever a dead holder left behind is cleared, as a new mapping reads zeros.
        if (::ftruncate(fd.Get(), 0) != 0 || ::ftruncate(fd.Get(), static_cast<off_t>(hook::kSharedAreaSize)) != 0) {
            result.error = errno;
            return result;
        }
    }
    if (::flock(fd.Get(), LOCK_SH) != 0) {
        result.error = errno;
        return result;
    }
    result.area.reset(new CSharedArea(fd.Release()));
    return result;
}

std::unique_ptr<CSharedArea> CSharedArea::OpenExisting(std::string_view name) {
    const std::string folder = Folder();
    if (folder.empty()) return nullptr;
    const std::string path = folder + "/" + std::string(name);
    CUniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        st.st_size < static_cast<off_t>(hook::kSharedAreaSize))
        return nullptr;
    // The probe below briefly holds the area; the guard keeps a starting
    // instance from taking that for a running one.
    CUniqueFd guard(OpenAreaFile(path + ".guard"));
    if (guard.Get() < 0 || ::flock(guard.Get(), LOCK_EX) != 0) return nullptr;
    if (TryExclusive(fd.Get())) return nullptr;  // nobody holds it: what is there is stale
    return std::unique_ptr<CSharedArea>(new CSharedArea(fd.Release()));
}

CSharedArea::~CSharedArea() {
    Unmap();
    if (m_fd >= 0) ::close(m_fd);
}

void* CSharedArea::Map(int protection) {
    Unmap();
    void* view = ::mmap(nullptr, hook::kSharedAreaSize, protection, MAP_SHARED, m_fd, 0);
    m_view = view == MAP_FAILED ? nullptr : view;
    return m_view;
}

hook::SharedAreaLayout* CSharedArea::MapForWriting() {
    return static_cast<hook::SharedAreaLayout*>(Map(PROT_READ | PROT_WRITE));
}

const hook::SharedAreaLayout* CSharedArea::MapForReading() {
    return static_cast<const hook::SharedAreaLayout*>(Map(PROT_READ));
}

void CSharedArea::Unmap() {
    if (m_view) ::munmap(m_view, hook::kSharedAreaSize);
    m_view = nullptr;
}

}  // namespace qk
