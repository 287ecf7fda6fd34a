#pragma once
// Starting Chromium with its DevTools pipe: the browser reads JSON messages on
// its descriptor 3 and writes its answers on descriptor 4 (--remote-debugging-pipe).
// No TCP port is opened, so no other local process can take over the browser.

#include <sys/types.h>

#include <string>
#include <vector>

namespace qk::ie {

struct BrowserLaunchOptions {
    // Binary to start; empty = "chromium" (or a relative) found on PATH.
    std::string binary;
    // Profile folder of our own; empty = $XDG_DATA_HOME/Quillock/Browser.
    std::string profileDir;
    bool headless = false;
    std::vector<std::string> extraArgs;
};

// Options from the environment: QK_BROWSER names the binary; in a build with
// the tests (QK_TESTS) also QK_BROWSER_PROFILE the profile folder and
// QK_BROWSER_HEADLESS=1 headless mode.
BrowserLaunchOptions BrowserOptionsFromEnvironment();

// The executable to start for a setting (empty = search PATH). Debian's
// /usr/bin/chromium is a shell wrapper; the real binary beside it is preferred.
std::string FindChromiumBinary(const std::string& setting);
// $XDG_DATA_HOME/Quillock/Browser (or under the home folder); empty when no
// home folder is known.
std::string DefaultBrowserProfileDir();
// A real folder (not a link) owned by this user.
bool IsOwnRealFolder(const std::string& path);
// The command line (without the binary) for the given options.
std::vector<std::string> ChromiumArguments(const BrowserLaunchOptions& options, const std::string& profileDir);

class ChromiumProcess {
public:
    ChromiumProcess() = default;
    ~ChromiumProcess();
    ChromiumProcess(const ChromiumProcess&) = delete;
    ChromiumProcess& operator=(const ChromiumProcess&) = delete;

    // Starts the browser; false (with a reason) when it cannot be started.
    bool Start(const BrowserLaunchOptions& options, std::string& error);
    bool IsRunning();
    // Closing our ends of the pipe makes Chromium quit; a browser that stays
    // is killed, and so is whatever of its process group outlives it. Waits
    // about 6 s at most.
    void Stop();

    pid_t Pid() const { return m_pid; }
    int ReadFd() const { return m_readFd; }    // the browser's answers (its descriptor 4)
    int WriteFd() const { return m_writeFd; }  // our commands (its descriptor 3)
    // Ownership of the two descriptors passes to the caller.
    void ReleaseFds() { m_readFd = m_writeFd = -1; }
    const std::string& ProfileDir() const { return m_profileDir; }

private:
    pid_t m_pid = -1;
    int m_readFd = -1;
    int m_writeFd = -1;
    std::string m_profileDir;
};

}  // namespace qk::ie
