/*
 * Names the temporary copy that a save writes beside its target, deletes such copies once no save
 * holds them, and checks whether others can change an open file. The pattern and the scan both
 * build the name from a dot, the file name and the same infix, so they must change together.
 * Whether a copy is in use is judged only by its flock, not by its age.
 */
#include "envelope/FileSafety.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <set>

#include "common/resource_strings.h"
#include "rsc/string_ids.h"

namespace qk::storage {

namespace {

constexpr const char* kSavingInfix = ".saving-";
constexpr size_t kUniqueChars = 6;  // the XXXXXX of mkostemp

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A stale copy: ours, a plain file, the same one we looked at, and no save
// holds its lock.
void RemoveIfStale(int dirFd, const char* name) {
    struct stat seen;
    if (::fstatat(dirFd, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode) || seen.st_uid != ::geteuid())
        return;
    // The name may point to something else by now: O_NOFOLLOW refuses a symbolic link, and
    // O_NONBLOCK keeps the open from waiting on a FIFO.
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened;
    if (::fstat(fd, &opened) == 0 && opened.st_ino == seen.st_ino && opened.st_dev == seen.st_dev &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlinkat(dirFd, name, 0);
    ::close(fd);
}

}  // namespace

std::string SaveCopyPattern(const std::string& target) {
    return FolderOf(target) + "/." + NameOf(target) + kSavingInfix + std::string(kUniqueChars, 'X');
}

void RemoveStaleSaveCopies(const std::string& target) {
    const std::string prefix = "." + NameOf(target) + kSavingInfix;
    const int dirFd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    // closedir also closes the descriptor given to fdopendir, so the scan gets a duplicate and
    // dirFd stays valid for the openat and unlinkat calls.
    const int scanFd = ::dup(dirFd);
    DIR* dir = scanFd >= 0 ? ::fdopendir(scanFd) : nullptr;
    if (!dir) {
        if (scanFd >= 0) ::close(scanFd);
        ::close(dirFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The exact length keeps out longer names that merely share the prefix.
        if (name.size() == prefix.size() + kUniqueChars && name.compare(0, prefix.size(), prefix) == 0)
            RemoveIfStale(dirFd, entry->d_name);
    }
    ::closedir(dir);
    ::close(dirFd);
}

// For example, 0664 becomes 0644, and 04755 becomes 0755.
mode_t SavedFileMode(mode_t oldMode) { return oldMode & 07777 & ~mode_t(S_IWGRP | S_IWOTH | S_ISUID | S_ISGID); }

bool OthersCanChange(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 || st.st_uid != ::geteuid();
}

void WarnOnceIfOthersCanChange(int fd, const std::string& path, IStorageUi& ui) {
    if (!OthersCanChange(fd)) return;
    static std::mutex mutex;
    static std::set<std::string> warned;
    {
        std::lock_guard lock(mutex);
        // The path is recorded before the message is shown, and the mutex is released first, so an
        // open message box blocks no other thread.
        if (!warned.insert(path).second) return;
    }
    std::string text = LoadString(ids::kMsgOthersCanChangeFile);
    if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, path);
    ui.ShowMessage(ids::kMsgOthersCanChangeFile, MessageIcon::kWarning, text);
}

}  // namespace qk::storage
