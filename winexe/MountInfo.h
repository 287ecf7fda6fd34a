#pragma once
// Network mounts from /proc/self/mountinfo: a program on an NFS, CIFS/SMB or
// sshfs mount is named by the mount's source plus the rest of its path, so a
// login keeps working whatever the mount point (the counterpart of a drive
// letter replaced by its network name).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qk::winexe {

// Longest network name kept in front of the path.
inline constexpr std::size_t kMaxNetworkNameChars = 260;

struct MountEntry {
    std::string root;  // the mounted subtree of the source ("/" for all of it)
    std::string mountPoint;
    std::string fsType;
    std::string source;
};

// The mount table's text: at most kMaxMountTableBytes of a regular file
// (/proc/self/mountinfo); "" for a FIFO, a folder or a device in its place,
// opened without blocking.
inline constexpr std::size_t kMaxMountTableBytes = 16 * 1024 * 1024;
std::string ReadMountTable(const char* path);

// Lines that do not have the fields of proc(5) are skipped.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

bool IsNetworkFileSystem(std::string_view fsType);

// The network form of an absolute path, or nullopt when the mount that holds
// it is not a network mount (or its name is too long).
std::optional<std::string> NetworkPath(const std::string& path, const std::vector<MountEntry>& mounts);

}  // namespace qk::winexe
