#include "ChromiumProcess.h"

#include "common/user_data_folder.h"

#include "ProfilePreferences.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace qk::ie {
namespace fs = std::filesystem;

namespace {

bool IsExecutable(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0;
}

bool IsScript(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    char head[2] = {};
    return in.read(head, 2) && head[0] == '#' && head[1] == '!';
}

std::string SearchPath(const std::string& name) {
    if (name.find('/') != std::string::npos) return IsExecutable(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        fs::path candidate = fs::path(all.substr(start, end - start)) / name;
        if (end > start && IsExecutable(candidate)) return candidate.string();
        start = end + 1;
    }
    return {};
}

// A descriptor at 10 or above, so that placing the pipe ends at 3 and 4 in
// the child can never overwrite one of them.
int MoveHigh(int fd) {
    int high = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    close(fd);
    return high;
}

}  // namespace

BrowserLaunchOptions BrowserOptionsFromEnvironment() {
    BrowserLaunchOptions o;
    if (const char* b = std::getenv("QK_BROWSER")) o.binary = b;
#ifdef QK_TEST_SWITCHES
    // Test builds only: a shipped program never takes its profile or a
    // hidden browser from the environment.
    if (const char* p = std::getenv("QK_BROWSER_PROFILE")) o.profileDir = p;
    if (const char* h = std::getenv("QK_BROWSER_HEADLESS")) o.headless = std::strcmp(h, "1") == 0;
#endif
    return o;
}

std::string FindChromiumBinary(const std::string& setting) {
    std::string found;
    if (!setting.empty()) {
        found = SearchPath(setting);
    } else {
        for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
            found = SearchPath(name);
            if (!found.empty()) break;
        }
    }
    if (found.empty()) return {};
    std::error_code ec;
    fs::path real = fs::canonical(found, ec);
    if (ec) real = found;
    // Debian's wrapper script execs /usr/lib/chromium/chromium; starting that
    // directly keeps the pid we wait for the browser's own.
    if (IsScript(real)) {
        fs::path beside = fs::path("/usr/lib") / real.filename() / real.filename();
        if (IsExecutable(beside)) return beside.string();
    }
    return real.string();
}

std::string DefaultBrowserProfileDir() {
    // Never a shared folder such as /tmp: whoever owns the profile owns the browser.
    const std::string folder = qk::UserDataFolder();
    return folder.empty() ? std::string() : folder + "/Browser";
}

bool IsOwnRealFolder(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

std::vector<std::string> ChromiumArguments(const BrowserLaunchOptions& options, const std::string& profileDir) {
    std::vector<std::string> args = {
        "--remote-debugging-pipe",
        "--user-data-dir=" + profileDir,
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--disable-quic",
        // Our profile never stores the user's passwords; this keeps Chromium
        // from waiting for a desktop keyring.
        "--password-store=basic",
    };
    if (options.headless) args.push_back("--headless");
    // Chromium refuses to run as root with its sandbox; users are never root.
    if (geteuid() == 0) args.push_back("--no-sandbox");
    for (const auto& a : options.extraArgs) args.push_back(a);
    args.push_back("about:blank");
    return args;
}

ChromiumProcess::~ChromiumProcess() { Stop(); }

bool ChromiumProcess::Start(const BrowserLaunchOptions& options, std::string& error) {
    Stop();
    std::string binary = FindChromiumBinary(options.binary);
    if (binary.empty()) {
        error = "browser binary not found: " + (options.binary.empty() ? std::string("chromium") : options.binary);
        return false;
    }
    m_profileDir = options.profileDir.empty() ? DefaultBrowserProfileDir() : options.profileDir;
    if (m_profileDir.empty()) {
        error = "no folder for the browser profile (HOME is not set)";
        return false;
    }
    std::error_code ec;
    fs::create_directories(m_profileDir, ec);
    // A profile that is a link or another user's folder would hand the browser,
    // and every page in it, to that user.
    if (!IsOwnRealFolder(m_profileDir) || chmod(m_profileDir.c_str(), 0700) != 0) {
        error = "browser profile folder is not this user's own: " + m_profileDir;
        return false;
    }
    if (!WriteSafeProfilePreferences(m_profileDir, error)) return false;

    int toBrowser[2], fromBrowser[2];
    if (pipe2(toBrowser, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (pipe2(fromBrowser, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        close(toBrowser[0]);
        close(toBrowser[1]);
        return false;
    }
    for (int* fd : {&toBrowser[0], &toBrowser[1], &fromBrowser[0], &fromBrowser[1]}) *fd = MoveHigh(*fd);

    std::vector<std::string> args = ChromiumArguments(options, m_profileDir);
    std::vector<char*> argv;
    argv.push_back(binary.data());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toBrowser[0], 3);
    posix_spawn_file_actions_adddup2(&actions, fromBrowser[1], 4);
    std::string logPath = m_profileDir + "/browser.log";
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own process group, so that a terminal's Ctrl+C does not reach it twice.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    int rc = posix_spawn(&m_pid, binary.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(toBrowser[0]);
    close(fromBrowser[1]);
    if (rc != 0) {
        m_pid = -1;
        close(toBrowser[1]);
        close(fromBrowser[0]);
        error = std::string("cannot start ") + binary + ": " + std::strerror(rc);
        return false;
    }
    m_writeFd = toBrowser[1];
    m_readFd = fromBrowser[0];
    return true;
}

bool ChromiumProcess::IsRunning() {
    if (m_pid <= 0) return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        return false;
    }
    return true;
}

namespace {

// The leader has ended (it stays a zombie until reaped, so its group id
// cannot pass to another process meanwhile).
bool LeaderEnded(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

bool GroupEmpty(pid_t group) { return kill(-group, 0) != 0 && errno == ESRCH; }

template <typename Done>
bool WaitFor(Done done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace

void ChromiumProcess::Stop() {
    if (m_writeFd >= 0) close(m_writeFd);
    if (m_readFd >= 0) close(m_readFd);
    m_writeFd = m_readFd = -1;
    if (m_pid <= 0) return;
    // The closed pipe (after Browser.close, when it could be sent) ends the
    // browser; one that hangs is asked once more, then killed. Its helpers
    // share its process group, which is ours alone: whatever of it is left
    // after the leader ended goes too, so no renderer keeps the profile open.
    using namespace std::chrono_literals;
    if (!WaitFor([this] { return LeaderEnded(m_pid); }, 3s)) {
        kill(-m_pid, SIGTERM);
        if (!WaitFor([this] { return LeaderEnded(m_pid); }, 2s)) kill(-m_pid, SIGKILL);
    }
    if (!WaitFor([this] { return GroupEmpty(m_pid); }, 1s)) kill(-m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

}  // namespace qk::ie
