#pragma once
// The folder of the running program, where its libraries live (the user's
// own files are in the user data folder, common/user_data_folder.h).

#include <string>

namespace qk {

// Folder of /proc/self/exe, without a trailing slash.
std::string ProgramFolder();
// ProgramFolder() + "/" + name.
std::string InProgramFolder(const std::string& name);

}  // namespace qk
