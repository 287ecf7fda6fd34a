/*
 * Derives the folder path from the environment or the account entry, and creates or checks the
 * folder on request. The path is worked out afresh on each call, and an empty string carries "no
 * usable folder" through to the callers.
 */
#include "common/user_data_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace qk {

std::string UserDataFolder() {
    // XDG base folders must be absolute; a relative one is ignored.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') return std::string(x) + "/Quillock";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* account = getpwuid(geteuid());
        home = account ? account->pw_dir : nullptr;
    }
    if (!home || home[0] != '/') return {};
    return std::string(home) + "/.local/share/Quillock";
}

std::string InUserDataFolder(const std::string& name) {
    const std::string folder = UserDataFolder();
    return folder.empty() ? std::string() : folder + "/" + name;
}

bool EnsureUserDataFolder() {
    const std::string folder = UserDataFolder();
    if (folder.empty()) return false;
    std::error_code ec;
    const std::filesystem::path path(folder);
    // symlink_status does not follow links, so a dangling link counts as present and is refused by
    // the lstat check below.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        // The parents the way a desktop makes them; the folder itself owner-only.
        std::filesystem::create_directories(path.parent_path(), ec);
        // EEXIST means something appeared since the check above; lstat then judges it like any
        // existing entry.
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
    // Narrows an existing folder with other permissions, such as 0755.
    if ((st.st_mode & 0777) != 0700) return chmod(folder.c_str(), 0700) == 0;
    return true;
}

}  // namespace qk
