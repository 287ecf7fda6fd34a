/*
 * Joins the arguments into one line, which must as a whole be the uninstall switch, while help is
 * looked for in each argument on its own.
 */
#include "app/CommandLine.h"

namespace qk::app {

std::string JoinArguments(int argc, const char* const* argv) {
    std::string line;
    // argv[0], the program name, is skipped; with no further arguments the line stays empty.
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

const char kUsage[] =
    "usage: Quillock [/u | --help]\n"
    "\n"
    "Starts the password manager in the tray, or shows the window of the one already running.\n"
    "  /u      ask a running Quillock to end; exit status 1 none was running, 2 its window could\n"
    "          not be reached, 3 it was asked but still runs, 4 it has ended\n"
    "  --help  print this text and end\n";

bool AsksForHelp(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "/?") return true;
    }
    return false;
}

bool IsUninstallSwitch(std::string_view commandLine) {
    const auto first = commandLine.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    const auto last = commandLine.find_last_not_of(' ');
    // For "  /U " first is 2 and last is 3, so the two characters "/U" remain; "/u x" keeps four
    // and fails the size test.
    const std::string_view trimmed = commandLine.substr(first, last - first + 1);
    return trimmed.size() == 2 && trimmed[0] == '/' && (trimmed[1] == 'u' || trimmed[1] == 'U');
}

}  // namespace qk::app
