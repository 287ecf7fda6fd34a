#pragma once
// The folder of the user's own data: $XDG_DATA_HOME/Quillock (an absolute
// XDG_DATA_HOME only), else ~/.local/share/Quillock. The default database
// "Default.pwd", the support log, the debug storage files and the browser
// profile live there; the program's libraries stay in the program folder,
// which an installed program cannot write.

#include <string>

namespace qk {

// Without a trailing slash; empty when neither XDG_DATA_HOME nor a home folder is known.
std::string UserDataFolder();
// UserDataFolder() + "/" + name; empty when there is no such folder.
std::string InUserDataFolder(const std::string& name);
// Creates the folder (and its parents) when it is missing, owner-only (0700).
// False when it cannot be made, or when what is there is a link, not a folder
// or another user's: then nothing is written into it.
bool EnsureUserDataFolder();

}  // namespace qk
