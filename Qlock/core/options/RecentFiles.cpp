/*
 * Edits the recent-file text by parsing it into a vector, changing that and joining it again. What
 * comes back therefore has no empty lines and at most kRecentFileCount paths, even if the stored
 * text had more.
 */
#include "options/RecentFiles.h"

#include <algorithm>

namespace qk {

namespace {

std::string Join(const std::vector<std::string>& paths) {
    std::string out;
    for (const std::string& p : paths) {
        if (!out.empty()) out += '\n';
        out += p;
    }
    return out;
}

}  // namespace

std::vector<std::string> RecentFileList(std::string_view stored) {
    std::vector<std::string> paths;
    size_t start = 0;
    // "a\n\nb" gives "a" and "b": start runs 0, 2, 3, 5, and the empty line at 2 fails end >
    // start.
    while (start <= stored.size() && paths.size() < kRecentFileCount) {
        const size_t end = std::min(stored.find('\n', start), stored.size());
        if (end > start) paths.emplace_back(stored.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

std::string WithRecentFile(std::string_view stored, const std::string& path) {
    std::vector<std::string> paths = RecentFileList(stored);
    // Paths compare byte for byte, so two spellings of one file both stay. Erasing comes before
    // the insert, which would otherwise be undone.
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    // A path with a line break could not be stored as a line: it is left out.
    if (!path.empty() && path.find('\n') == std::string::npos) paths.insert(paths.begin(), path);
    if (paths.size() > kRecentFileCount) paths.resize(kRecentFileCount);
    return Join(paths);
}

std::string WithoutRecentFile(std::string_view stored, const std::string& path) {
    std::vector<std::string> paths = RecentFileList(stored);
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    return Join(paths);
}

}  // namespace qk
