#pragma once
// Chromium keeps its own password manager ("Save password?") and autofill,
// which would copy the logins we fill into a second store of the profile
// ("Login Data", "Web Data") that the user never chose. No command-line
// switch turns them off reliably, so the profile's preferences do, written
// before every start (the browser reads them only then).

#include <string>

namespace qk::ie {

// Sets the preferences in <profile>/Default/Preferences, keeping every other
// setting there; false with a reason when the file cannot be written.
bool WriteSafeProfilePreferences(const std::string& profileDir, std::string& error);

}  // namespace qk::ie
