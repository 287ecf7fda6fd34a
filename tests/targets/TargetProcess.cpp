/*
 * Runs the target program as a child process and follows it through the report file it writes. The
 * constructor spawns it and blocks until a ready line gives the window id; later waits poll the
 * same m_report, and the destructor ends the child.
 */
#include "TargetProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <thread>

extern char** environ;

namespace qk::test {

namespace fs = std::filesystem;

namespace {

fs::path ReportPath(const fs::path& folder) {
    static int counter = 0;
    return folder / ("target-" + std::to_string(++counter) + ".log");
}

}  // namespace

TargetProcess::TargetProcess(const fs::path& folder, const std::vector<std::string>& args)
    : m_report(ReportPath(folder)) {
    const char* bin = std::getenv("QK_BIN_DIR");
    const std::string exe = ((bin ? fs::path(bin) : fs::path(".")) / "qk_target_app").string();
    std::vector<std::string> argv{exe, "--out", m_report.Path().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    // cargv only points into the strings of argv, so argv must stay unchanged until posix_spawn
    // has returned.
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    pid_t pid = -1;
    // On failure m_pid stays -1, which makes the destructor skip kill and waitpid.
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, cargv.data(), environ) != 0) return;
    m_pid = pid;
    WaitFor([this](const TargetReport& r) {
        for (const auto& l : r.Lines()) {
            // "ready <window> <pid>"
            if (l.starts_with("ready ")) {
                // stoul stops at the space before the pid: "ready 4194305 812" gives 4194305.
                m_window = static_cast<uint32_t>(std::stoul(l.substr(6)));
                return true;
            }
        }
        return false;
    });
}

TargetProcess::~TargetProcess() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

TargetReport& TargetProcess::Report() const {
    m_report.Poll();
    return m_report;
}

bool TargetProcess::WaitFor(const std::function<bool(const TargetReport&)>& pred,
                            std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (pred(Report())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One more look after the deadline counts what arrived during the last sleep.
    return pred(Report());
}

void TargetProcess::WaitQuiet(std::chrono::milliseconds quiet) const {
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        Report();
        // Silence is counted from the later of the call and the last new line, so an already quiet
        // report still waits the full time.
        if (std::chrono::steady_clock::now() - std::max(start, m_report.LastChange()) >= quiet) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace qk::test
