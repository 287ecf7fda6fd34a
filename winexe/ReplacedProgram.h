#pragma once
// The path of a running program whose file was replaced or removed: the
// kernel names it "<path> (deleted)" in /proc/PID/exe. Every package upgrade
// replaces program files, and the window's program is still the one at
// <path>, so the suffix goes (unless a file of exactly that name exists).

#include <functional>
#include <string>
#include <string_view>

namespace qk::winexe {

inline constexpr std::string_view kDeletedSuffix = " (deleted)";

std::string WithoutDeletedSuffix(std::string path, const std::function<bool(const std::string&)>& fileExists);

}  // namespace qk::winexe
