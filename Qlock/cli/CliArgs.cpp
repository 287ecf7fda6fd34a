/*
 * Sorts the words of a command line into a command, positional arguments, valued options and
 * flags, using two fixed name tables. ParseArgs walks argv once; the first plain word becomes the
 * command and later ones the positional arguments. It stops at the first bad option, and whether a
 * command was given at all is left to the caller.
 */
#include "cli/CliArgs.h"

#include <array>
#include <string_view>

namespace qk::cli {

namespace {

// The array size must follow the list: a spare slot would be an empty name, which "--=x" would
// match.
constexpr std::array<std::string_view, 23> kValueOptions = {
    "format",  "key-file", "output", "folder", "user",       "keys",           "program", "title",
    "input",   "comment",  "text",   "method", "length",     "classes",        "symbols", "count",
    "address", "capture",  "submit", "mode",   "user-field", "password-field", "kind"};
constexpr std::array<std::string_view, 8> kFlags = {"password-stdin", "show-password", "with-passwords", "force",
                                                    "auto-login",     "help",          "text-stdin",     "full-path"};

bool Contains(const auto& list, std::string_view name) {
    for (std::string_view item : list)
        if (item == name) return true;
    return false;
}

}  // namespace

std::optional<std::string> CCliArgs::Value(const std::string& name) const {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

std::optional<CCliArgs> ParseArgs(int argc, char** argv, std::string& error) {
    CCliArgs args;
    bool onlyPositional = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (onlyPositional || arg.size() < 3 || arg.substr(0, 2) != "--") {
            if (arg == "-h")
                args.flags.insert("help");
            else if (args.command.empty())
                args.command = arg;
            else
                args.positional.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPositional = true;
            continue;
        }
        std::string_view name = arg.substr(2);
        std::optional<std::string_view> inlineValue;
        // Only the first '=' splits, so "--text=a=b" gives the name "text" and the value "a=b",
        // while "--text=" gives an empty value.
        if (const size_t eq = name.find('='); eq != std::string_view::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // A flag takes no value: "--force=1" fails this test and ends as an unknown option.
        if (Contains(kFlags, name) && !inlineValue) {
            args.flags.emplace(name);
        } else if (Contains(kValueOptions, name)) {
            // The separate form takes the next word whatever it looks like. A repeated option
            // keeps its last value.
            if (inlineValue)
                args.values[std::string(name)] = *inlineValue;
            else if (i + 1 < argc)
                args.values[std::string(name)] = argv[++i];
            else {
                error = "option --" + std::string(name) + " needs a value";
                return std::nullopt;
            }
        } else {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
    }
    return args;
}

}  // namespace qk::cli
