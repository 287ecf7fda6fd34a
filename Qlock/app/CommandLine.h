#pragma once
// The program's command line: only "/u" (end the running instance) is known.

#include <string>
#include <string_view>

namespace qk::app {

// The whole command line as one text: the arguments after the program name
// joined by single spaces.
std::string JoinArguments(int argc, const char* const* argv);
// The whole line, spaces trimmed at both ends, is "/u" without regard to case.
bool IsUninstallSwitch(std::string_view commandLine);

}  // namespace qk::app
