#include "app/CommandLine.h"

namespace qk::app {

std::string JoinArguments(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

bool IsUninstallSwitch(std::string_view commandLine)
{
    const auto first = commandLine.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    const auto last = commandLine.find_last_not_of(' ');
    const std::string_view trimmed = commandLine.substr(first, last - first + 1);
    return trimmed.size() == 2 && trimmed[0] == '/' && (trimmed[1] == 'u' || trimmed[1] == 'U');
}

}  // namespace qk::app
