#pragma once
// The recent-file list: the last four databases opened or saved, most recent
// first, kept in the options as one path a line ("RecentFiles").

#include <string>
#include <string_view>
#include <vector>

namespace qk {

inline constexpr size_t kRecentFileCount = 4;

std::vector<std::string> RecentFileList(std::string_view stored);
// `path` comes first; an earlier mention of it goes, the list keeps four.
std::string WithRecentFile(std::string_view stored, const std::string& path);
std::string WithoutRecentFile(std::string_view stored, const std::string& path);

}  // namespace qk
