/*
 * Asks the system about files in use, mounts and single paths. Files are matched by device and
 * inode, so Scan and Contains agree whatever name a file was reached by. Scan takes a snapshot and
 * Contains consults it without reading /proc again, so a process started in between is not seen.
 */
#include "SystemFiles.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cerrno>

namespace qk::setup {

CFilesInUse CFilesInUse::Scan() {
    CFilesInUse used;
    const QString self = QString::number(getpid());
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        // Names that are not process numbers convert to 0 and are skipped. This process is left
        // out, since its own mappings are not use by others.
        if (pid == self || pid.toLongLong() <= 0) continue;
        // The program file itself, then every mapped file (libraries, mapped data).
        struct stat exe {};
        if (stat(QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(pid)).constData(), &exe) == 0)
            used.m_files.emplace(exe.st_dev, exe.st_ino);
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        if (!maps.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : maps.readAll().split('\n')) {
            // address perms offset major:minor inode path
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 6) continue;
            const QList<QByteArray> device = fields[3].split(':');
            const ino_t inode = fields[4].toULongLong();
            // Anonymous memory has inode 0 and no file behind it.
            if (device.size() != 2 || inode == 0) continue;
            // The device numbers are hexadecimal, the inode decimal: "08:01" gives makedev(8, 1).
            used.m_files.emplace(makedev(device[0].toUInt(nullptr, 16), device[1].toUInt(nullptr, 16)), inode);
        }
    }
    return used;
}

bool CFilesInUse::Contains(const QString& path) const {
    struct stat st {};
    // A link is not followed, so it counts as not in use even when its target is.
    if (lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return m_files.count({st.st_dev, st.st_ino}) != 0;
}

QString MountRootOf(const QString& path) {
    // The longest mount point that is a prefix of the path.
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    QString best = QStringLiteral("/");
    if (!mounts.open(QIODevice::ReadOnly)) return best;
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5) continue;
        // Spaces and the like are octal escapes in mountinfo.
        QByteArray point = fields[4];
        // The backslash is decoded last; earlier, a name holding a literal \040, written as
        // \134040, would end up with a space.
        point.replace("\\040", " ").replace("\\011", "\t").replace("\\012", "\n").replace("\\134", "\\");
        const QString mount = QDir::cleanPath(QFile::decodeName(point));
        // The closing slash keeps "/home" from matching "/homes/x"; for "/home/a" the prefix
        // "/home/" is longer than "/" and wins.
        const QString prefix = mount.endsWith(u'/') ? mount : mount + u'/';
        if ((path.startsWith(prefix) || path == mount) && prefix.size() > best.size()) best = prefix;
    }
    return best;
}

int PathStatus(const QString& path) {
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0 ? 0 : errno;
}

bool IsRegularOrLink(const QString& path) {
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

int UnlinkPath(const QString& path) { return unlink(QFile::encodeName(path).constData()) == 0 ? 0 : errno; }

// A folder that still holds anything is left in place and the error returned.
int RemoveEmptyFolder(const QString& path) { return rmdir(QFile::encodeName(path).constData()) == 0 ? 0 : errno; }

}  // namespace qk::setup
