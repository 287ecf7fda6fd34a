/*
 * Turns a local path into its network name by means of the mount table. ReadMountTable fetches the
 * text, ParseMountInfo makes entries of it, and NetworkPath finds the entry that holds the path
 * and puts the mount's source in place of the mount point. The entries have to keep the table's
 * order, because NetworkPath takes a later mount on the same point to cover an earlier one.
 */
#include "MountInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <sstream>

namespace qk::winexe {

namespace {

// mountinfo writes space, tab, newline and backslash as \ooo octal escapes.
std::string Unescape(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto isOctal = [&](std::size_t at) { return field[at] >= '0' && field[at] <= '7'; };
        // The size test comes first because isOctal indexes without a check; a backslash too near
        // the end is kept as it is. Example: \040 gives 0 * 64 + 4 * 8 + 0 = 32, a space.
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

// The fields are views into line's text and must not outlive it. Runs of spaces give no empty
// fields.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', pos);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(line.find(' ', start), line.size());
        fields.push_back(line.substr(start, end - start));
        pos = end;
    }
    return fields;
}

// "/mnt/a" holds "/mnt/a" and "/mnt/a/x", not "/mnt/ab".
bool Holds(const std::string& mountPoint, const std::string& path) {
    if (mountPoint == "/") return !path.empty() && path[0] == '/';
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

// Drops one of two slashes that meet, so "srv:/" and "/bin/x" give "srv:/bin/x"; it adds none
// where both lack one.
std::string JoinPath(std::string head, std::string_view tail) {
    if (!head.empty() && head.back() == '/' && !tail.empty() && tail.front() == '/') head.pop_back();
    head += tail;
    return head;
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
    std::vector<MountEntry> mounts;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::vector<std::string_view> f = SplitFields(text.substr(pos, end - pos));
        pos = end + 1;
        // id parent major:minor root mount-point options [optional...] - type source super-options
        std::size_t dash = 6;
        while (dash < f.size() && f[dash] != "-") ++dash;
        // Type and source must follow the dash. With "-" at index 6 a line needs 9 fields; 8 fail,
        // as 6 + 2 >= 8. A line without a dash ends the search at or past f.size() and is skipped
        // too.
        if (dash + 2 >= f.size()) continue;
        mounts.push_back({Unescape(f[3]), Unescape(f[4]), Unescape(f[dash + 1]), Unescape(f[dash + 2])});
    }
    return mounts;
}

bool IsNetworkFileSystem(std::string_view fsType) {
    for (std::string_view t : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "sshfs"})
        if (fsType == t) return true;
    return false;
}

std::optional<std::string> NetworkPath(const std::string& path, const std::vector<MountEntry>& mounts) {
    // The deepest mount point wins; among equals the last one, which lies on top.
    const MountEntry* holder = nullptr;
    for (const MountEntry& m : mounts)
        if (Holds(m.mountPoint, path) && (!holder || m.mountPoint.size() >= holder->mountPoint.size())) holder = &m;
    if (!holder || !IsNetworkFileSystem(holder->fsType) || holder->source.empty()) return std::nullopt;

    std::string name = holder->source;
    // A mounted subtree belongs to the name: source "srv:/export" with root "/apps" on "/mnt/a"
    // turns "/mnt/a/x" into "srv:/export/apps/x".
    if (holder->root != "/") name = JoinPath(name, holder->root);
    if (name.size() > kMaxNetworkNameChars) return std::nullopt;
    // For the mount point "/" the path stays whole, since cutting its one character would take the
    // leading slash.
    const std::string_view rest =
        holder->mountPoint == "/" ? std::string_view(path) : std::string_view(path).substr(holder->mountPoint.size());
    return JoinPath(name, rest);
}

std::string ReadMountTable(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buffer[65536];
        while (text.size() < kMaxMountTableBytes) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            // An interrupted read is repeated; end of file or another error ends the loop and
            // keeps the text read so far.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            text.append(buffer, std::min<std::size_t>(std::size_t(n), kMaxMountTableBytes - text.size()));
        }
    }
    ::close(fd);
    return text;
}

}  // namespace qk::winexe
