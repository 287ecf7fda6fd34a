/*
 * Checks how a Linux mount table is read, parsed and used to name a program on a network share by
 * the share's source. The table text goes through ParseMountInfo, and the resulting mounts are
 * handed to NetworkPath, which gives nothing for a path that stays local. The constant table feeds
 * the first two tests, which depend on its line order and mount points.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../common/hostile_paths.h"
#include "MountInfo.h"

namespace {

using qk::winexe::NetworkPath;
using qk::winexe::ParseMountInfo;

// A mount table as a desktop with network shares shows it (proc(5) format).
constexpr const char* kMountInfo =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "30 22 0:27 / /home rw,relatime shared:2 - ext4 /dev/sda2 rw\n"
    "41 22 0:40 / /mnt/nfs rw,relatime shared:20 - nfs4 fileserver:/export/apps rw,vers=4.2\n"
    "42 22 0:41 / /media/office\\040share rw,relatime - cifs //winbox/Office rw,vers=3.0\n"
    "43 30 0:42 / /home/u/remote rw,nosuid,nodev - fuse.sshfs u@build.example:/srv/tools rw,user_id=1000\n"
    "44 41 0:43 / /mnt/nfs/local rw - tmpfs tmpfs rw\n"
    "45 22 0:44 /bin /opt/bound rw - nfs fileserver:/export rw\n"
    "garbage line without fields\n"
    "46 22 0:45 / /mnt/dash rw\n";

// Nine lines give seven mounts: the garbage line and the last line, which lacks the " - " part
// with type and source, are dropped without losing the rest. Order is kept, so index 3 is the line
// with id 42, whose \040 becomes a space.
TEST(MountInfo, ParsesFieldsAndEscapes) {
    const auto mounts = ParseMountInfo(kMountInfo);
    ASSERT_EQ(mounts.size(), 7u);
    EXPECT_EQ(mounts[2].fsType, "nfs4");
    EXPECT_EQ(mounts[2].source, "fileserver:/export/apps");
    EXPECT_EQ(mounts[3].mountPoint, "/media/office share");
    EXPECT_EQ(mounts[6].root, "/bin");
}

TEST(MountInfo, ProgramsOnNetworkMountsAreNamedByTheirSource) {
    const auto mounts = ParseMountInfo(kMountInfo);
    struct Case {
        const char* path;
        const char* network;  // nullptr: stays local
    };
    // A network name joins the mount's source, its root and the rest of the path: /opt/bound/tool
    // under root /bin gives fileserver:/export, /bin and /tool. The innermost mount decides, so
    // the tmpfs hides the NFS share it sits on.
    const Case cases[] = {
        {"/mnt/nfs/bin/editor", "fileserver:/export/apps/bin/editor"},
        {"/media/office share/Suite/app", "//winbox/Office/Suite/app"},
        {"/home/u/remote/bin/tool", "u@build.example:/srv/tools/bin/tool"},
        {"/opt/bound/tool", "fileserver:/export/bin/tool"},  // a bind of a subfolder
        {"/mnt/nfs/local/cache/app", nullptr},               // a local mount on top
        {"/mnt/nfsx/app", nullptr},                          // only a name prefix
        {"/usr/bin/xterm", nullptr},
        {"/home/u/bin/app", nullptr},
    };
    for (const Case& c : cases) {
        const auto got = NetworkPath(c.path, mounts);
        if (c.network) {
            ASSERT_TRUE(got) << c.path;
            EXPECT_EQ(*got, c.network) << c.path;
        } else {
            EXPECT_FALSE(got) << c.path;
        }
    }
}

TEST(MountInfo, TheSameProgramMatchesWhateverTheMountPoint) {
    const auto here = ParseMountInfo(
        "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "2 1 0:40 / /net/apps rw - nfs fs:/export rw\n");
    const auto there = ParseMountInfo(
        "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "2 1 0:40 / /srv/mounted/apps rw - nfs fs:/export rw\n");
    EXPECT_EQ(NetworkPath("/net/apps/bin/x", here), NetworkPath("/srv/mounted/apps/bin/x", there));
}

TEST(MountInfo, OverlongNetworkNamesAndTrailingSlashes) {
    // This source alone has 304 characters, too many for a network name, so the lookup gives
    // nothing instead of a cut name.
    const std::string longSource = "fs:/" + std::string(300, 'x');
    const auto mounts = ParseMountInfo("2 1 0:40 / /n rw - nfs " + longSource +
                                       " rw\n"
                                       "3 1 0:41 / /m rw - nfs fs:/ rw\n");
    EXPECT_FALSE(NetworkPath("/n/app", mounts));
    EXPECT_EQ(NetworkPath("/m/app", mounts).value_or(""), "fs:/app");
}

TEST(MountInfo, TheTableIsReadOnlyFromARegularFileAndOnlySoFar) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qk-mounts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const auto& [what, path] : HostilePaths(folder.string())) {
        const std::string text = qk::winexe::ReadMountTable(path.c_str());
        if (what == "2 GiB sparse")
            EXPECT_EQ(text.size(), qk::winexe::kMaxMountTableBytes) << what;
        else
            EXPECT_EQ(text, "") << what;
    }
    // Files under /proc report a size of 0, so a reader relying on the reported size would return
    // nothing here. The text searched for is the root and mount point of the root mount.
    EXPECT_NE(qk::winexe::ReadMountTable("/proc/self/mountinfo").find(" / / "), std::string::npos);
    std::filesystem::remove_all(folder);
}

}  // namespace
