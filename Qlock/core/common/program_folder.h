#pragma once
// The folder of the running program, where its libraries, the default
// database and the support log live.

#include <string>

namespace qk {

// Folder of /proc/self/exe, without a trailing slash.
std::string ProgramFolder();
// ProgramFolder() + "/" + name.
std::string InProgramFolder(const std::string& name);

}  // namespace qk
