#pragma once
// File services the engine needs beyond Qt: who else uses a file, the top of
// the file system that holds it, and deletion that never follows a link.

#include <QString>
#include <set>
#include <utility>
#include <sys/types.h>

namespace qk::setup {

// The files (device, inode) that other processes run or have mapped, as far
// as /proc lets this user see.
class CFilesInUse {
public:
    static CFilesInUse Scan();
    bool Contains(const QString& path) const;

private:
    std::set<std::pair<dev_t, ino_t>> m_files;
};

// The mount point of the file system that holds `path`, ending in "/".
QString MountRootOf(const QString& path);

// errno of lstat: 0 when `path` exists (as anything, a dangling link too).
int PathStatus(const QString& path);
bool IsRegularOrLink(const QString& path);
// unlink(2): removes a link itself, never its target; 0 or errno.
int UnlinkPath(const QString& path);
// rmdir(2): 0 or errno.
int RemoveEmptyFolder(const QString& path);

}  // namespace qk::setup
