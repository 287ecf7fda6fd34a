#pragma once
// Paths that are no file to read, for the readers' hostile-input tables: a
// FIFO without a writer, a folder, a device that never ends, a symlink loop
// and a 2 GiB sparse file (all zeros). Made in `folder` at test time.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

inline std::vector<std::pair<std::string, std::string>> HostilePaths(const std::string& folder) {
    const std::string fifo = folder + "/fifo", dir = folder + "/folder", loopA = folder + "/loop-a",
                      loopB = folder + "/loop-b", sparse = folder + "/sparse";
    bool made = ::mkfifo(fifo.c_str(), 0600) == 0 && ::mkdir(dir.c_str(), 0700) == 0 &&
                ::symlink(loopB.c_str(), loopA.c_str()) == 0 && ::symlink(loopA.c_str(), loopB.c_str()) == 0;
    const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    made = made && fd >= 0 && ::ftruncate(fd, off_t(2) << 30) == 0;
    if (fd >= 0) ::close(fd);
    if (!made) return {};  // the caller's table then shows nothing was tried
    return {
        {"FIFO", fifo}, {"folder", dir}, {"/dev/zero", "/dev/zero"}, {"symlink loop", loopA}, {"2 GiB sparse", sparse}};
}
