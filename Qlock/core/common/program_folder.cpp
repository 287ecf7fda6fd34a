/*
 * Locates the executable through its /proc link and builds paths beside it, with the current
 * directory as the fallback.
 */
#include "common/program_folder.h"

#include <filesystem>
#include <system_error>

namespace qk {

std::string ProgramFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

std::string InProgramFolder(const std::string& name) { return ProgramFolder() + "/" + name; }

}  // namespace qk
