// quillock-cli: the password database from the command line, over the same
// document, envelope and database code as the main program.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CliArgs.h"
#include "cli/Commands.h"
#include "cli/WriterLock.h"
#include "common/user_locale.h"
#include "database/TextLimits.h"
#include "process/NoCoreDumps.h"

namespace {

using namespace qk::cli;

// Positional arguments count from 0, so -1 can never be one of their places.
constexpr int kReadsOnly = -1;

// One row of the command table. `writes` must be smaller than `arguments`, since main uses it as
// an index once the count has been checked. Rows that leave it out run without a lock.
struct CCommand {
    const char* name;
    size_t arguments;  // positional arguments after the command
    int (*run)(CCliSession&, const CCliArgs&);
    int writes = kReadsOnly;  // the positional argument naming the database it changes
};

// A new command that changes a database must give the place of that file here, or it runs without
// the writer lock. import-old has 1 because its first argument, the old file, is only read and the
// database comes second. create has 0 although its file may not exist yet: Acquire accepts a path
// that names nothing.
constexpr CCommand kCommands[] = {
    {"create", 1, RunCreate, 0},
    {"ls", 1, RunList},
    {"show", 2, RunShow},
    {"add-app", 2, RunAddApp, 0},
    {"add-note", 2, RunAddNote, 0},
    {"add-web", 2, RunAddWeb, 0},
    {"passwd", 1, RunPasswd, 0},
    {"export", 1, RunExport},
    {"import-old", 2, RunImportOld, 1},
    {"generate", 0, RunGenerate},
    {"convert", 1, RunConvert, 0},
    {"info", 1, RunInfo},
    {"import", 2, RunImport, 0},
};

// Printed with fputs, so a percent sign needs no doubling. Nothing ties this text to kCommands; a
// changed row has to be changed here by hand.
constexpr char kUsage[] =
    "usage: quillock-cli COMMAND [ARGUMENTS] [OPTIONS]\n"
    "\n"
    "  create FILE [--force] [--format hardened|classic]\n"
    "                                    a new empty database under a new master password\n"
    "                                    (hardened: Argon2id and AES-256-GCM, the default)\n"
    "  convert FILE                      save a classic file in the hardened format\n"
    "  info FILE                         format, key derivation cost and lengths (no secret)\n"
    "  ls FILE                           folders and entries, one per line (tab-separated:\n"
    "                                    kind, folder, name, user name, page address)\n"
    "  show FILE ENTRY [--show-password] [--kind app|web|note]\n"
    "                                    every field of the entry named ENTRY or FOLDER/ENTRY\n"
    "  add-app FILE NAME [--folder F] [--user U] [--keys SEQUENCE] [--program PATH [--full-path]]\n"
    "          [--title TITLE] [--input PATH] [--comment TEXT] [--auto-login]\n"
    "  add-web FILE NAME [--address URL] [--folder F] [--user U] [--user-field NAME]\n"
    "          [--password-field NAME] [--submit none|enter|ID] [--mode 1..4]\n"
    "          [--capture URL] [--comment TEXT] [--auto-login]\n"
    "                                    a web login; without field names it fills the first\n"
    "                                    text and password fields of any page (mode 4);\n"
    "                                    --capture reads the page's form in a headless browser\n"
    "  add-note FILE NAME [--folder F] [--text TEXT | --text-stdin]\n"
    "  passwd FILE                       change the master password\n"
    "  export FILE [--with-passwords]    the whole database as JSON\n"
    "  export FILE --format csv|keepass-xml [--output OUT]\n"
    "                                    for another password manager, every password in the\n"
    "                                    clear (OUT is written readable by you only)\n"
    "  import FILE SOURCE [--format auto|kdbx|csv|keepass-xml] [--key-file KEYFILE]\n"
    "                                    add the logins of a KeePass 2 database or XML export,\n"
    "                                    or a KeePassXC, Bitwarden, Chromium or Firefox CSV\n"
    "                                    export, into a new folder \"Import\"\n"
    "  import-old OLDFILE FILE           add the logins of an old-format file to FILE\n"
    "                                    (created when missing)\n"
    "  generate [--method 1|2|3] [--length N] [--classes digits,upper,lower,symbols]\n"
    "           [--symbols TEXT] [--count N]\n"
    "\n"
    "Passwords are read from the terminal without echo. With --password-stdin they are\n"
    "read from standard input, one per line: first the master password (an empty line\n"
    "for none: the default passphrase), then the new master password (passwd), the\n"
    "entry's password (add-app, add-web) or the old file's password (import-old).\n";

// Every text of the command line must fit where it is stored: 65,535 bytes,
// a comment or a note's text 1,024 characters.
std::string CheckLengths(const CCliArgs& args) {
    // Covers every positional argument, file paths as well as entry names, and runs for commands
    // that only read, too.
    for (const std::string& value : args.positional)
        if (!qk::FitsText(value)) return "an argument is longer than 65,535 bytes, the most a stored text holds";
    // Option names are kept without their leading dashes, which the messages put back. The comment
    // limit counts characters and comes on top of the byte limit.
    for (const auto& [name, value] : args.values) {
        if (!qk::FitsText(value)) return "--" + name + " is longer than 65,535 bytes, the most a stored text holds";
        if ((name == "comment" || name == "text") && !qk::FitsComment(value))
            return "--" + name + " is longer than 1,024 characters, the most a comment holds";
    }
    // The empty string means that everything fits; main tests for it.
    return {};
}

// The error text also chooses the stream and the exit code. Without one this is a request for
// help: standard output and kExitOk. With one, the message and the usage go to standard error and
// the result is kExitUsage.
int Usage(const std::string& error) {
    if (!error.empty()) std::fprintf(stderr, "quillock-cli: %s\n", error.c_str());
    std::fputs(kUsage, error.empty() ? stdout : stderr);
    return error.empty() ? kExitOk : kExitUsage;
}

}  // namespace

// Settles all that can be refused from the command line alone first, then takes the lock, then
// builds the session and runs the command. A mistyped call therefore neither waits for another
// writer nor asks for a password.
int main(int argc, char** argv) {
    qk::ForbidCoreDumps();  // before anything can hold a secret
    qk::UseUserLocale();    // names sorted and searched in the user's collation
    std::string error;
    const std::optional<CCliArgs> args = ParseArgs(argc, argv, error);
    if (!args) return Usage(error);
    // --help wins over the command, so "ls --help" prints the usage and succeeds without a FILE.
    // An empty command line is an error instead.
    if (args->Has("help") || args->command.empty())
        return Usage(args->command.empty() && !args->Has("help") ? "no command" : "");
    for (const CCommand& command : kCommands) {
        if (args->command != command.name) continue;
        // The count must match exactly, which is what lets the commands and the lock below index
        // the arguments. "import-old OLD" ends with "import-old: 2 argument(s) expected".
        if (args->positional.size() != command.arguments)
            return Usage(std::string(command.name) + ": " + std::to_string(command.arguments) +
                         " argument(s) expected");
        if (const std::string tooLong = CheckLengths(*args); !tooLong.empty())
            return Usage(std::string(command.name) + ": " + tooLong);
        // Declared before the session, so it is destroyed after it: the lock lasts until the
        // command has returned and its session is gone. For a reading command it stays unlocked
        // and its destructor does nothing.
        CWriterLock writer;
        if (command.writes != kReadsOnly) {
            // The lock comes before the command opens the file. Taken later, another run could
            // save between this one's read and its save.
            const std::string& path = args->positional.at(size_t(command.writes));
            if (!writer.Acquire(path)) {
                // errno is still the one Acquire left, which it keeps across its own close. No
                // call that may change errno belongs between the two.
                std::fprintf(stderr, "quillock-cli: %s: the file cannot be locked for writing: %s\n", path.c_str(),
                             std::strerror(errno));
                return kExitFailed;
            }
        }
        CCliSession session(args->Has("password-stdin"));
        return command.run(session, *args);
    }
    // Reached only when no row has the name, since a matching row returns from inside the loop.
    return Usage("unknown command \"" + args->command + "\"");
}
