/*
 * Runs the command-line binary as a child process and returns its exit status and both outputs.
 * Run writes the input to a file, points the three standard streams at files in the folder, waits
 * for the end and reads the results back; with files instead of pipes, neither side can block on a
 * full pipe. The child's environment is built from scratch, not inherited. The file names are
 * fixed, so runs at the same time need runners with different folders.
 */
#include "cli_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

CCliRunner::CCliRunner(std::string folder) : m_folder(std::move(folder)) {}

std::string CCliRunner::Binary() {
    const char* bin = std::getenv("QK_BIN_DIR");
    return std::string(bin ? bin : ".") + "/quillock-cli";
}

std::vector<std::string> CCliRunner::Environment() const {
    std::vector<std::string> env = {"XDG_CONFIG_HOME=" + m_folder + "/config", "HOME=" + m_folder,
                                    "PATH=/usr/bin:/bin"};
    // Of the parent's variables, just the sanitizer settings pass through; rfind with position 0
    // tests for a prefix.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ASAN_OPTIONS=", 0) == 0 || entry.rfind("UBSAN_OPTIONS=", 0) == 0) env.push_back(entry);
    }
    env.insert(env.end(), m_extraEnv.begin(), m_extraEnv.end());
    return env;
}

CCliRun CCliRunner::Run(const std::vector<std::string>& args, const std::string& input) const {
    const std::string inPath = m_folder + "/.stdin", outPath = m_folder + "/.stdout", errPath = m_folder + "/.stderr";
    // The temporary stream is closed at the end of this statement, so the input is on file before
    // the child opens it.
    std::ofstream(inPath, std::ios::binary | std::ios::trunc) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    // 0600 applies when the file is created; one that already exists is emptied but keeps its
    // mode, which the test of private output relies on.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, m_folder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    const std::string binary = Binary();
    std::vector<std::string> argStore = {binary};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of argStore, so argStore must not change or go away before the
    // spawn.
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = Environment();
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) throw std::runtime_error("cannot start " + binary);

    int wstatus = 0;
    while (::waitpid(pid, &wstatus, 0) < 0) {
    }
    CCliRun run;
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
}
