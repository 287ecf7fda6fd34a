#pragma once
// The command line of quillock-cli: a command, its positional arguments,
// options with values ("--user ann" or "--user=ann") and plain flags.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qk::cli {

struct CCliArgs {
    std::string command;
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    std::set<std::string> flags;

    bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
    std::optional<std::string> Value(const std::string& name) const;
};

// Nullopt, with a reason in `error`, for an unknown option or a missing value.
std::optional<CCliArgs> ParseArgs(int argc, char** argv, std::string& error);

}  // namespace qk::cli
