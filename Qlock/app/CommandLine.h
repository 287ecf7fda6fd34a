#pragma once
// The program's command line: "/u" (end the running instance) and, before
// anything starts, "--help".

#include <string>
#include <string_view>

namespace qk::app {

// The whole command line as one text: the arguments after the program name
// joined by single spaces.
std::string JoinArguments(int argc, const char* const* argv);
// The whole line, spaces trimmed at both ends, is "/u" without regard to case.
bool IsUninstallSwitch(std::string_view commandLine);
// One of the arguments asks for the usage ("--help", "-h", "/?").
bool AsksForHelp(int argc, const char* const* argv);
// What --help prints.
extern const char kUsage[];

}  // namespace qk::app
