#pragma once
// Real windows for the X11 tests: programs started as child processes and
// found by their title on the window manager's client list.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace qk::test {

// A child process, killed and reaped when the object goes.
class CChildProcess {
public:
    explicit CChildProcess(const std::vector<std::string>& argv);
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;
    pid_t Pid() const { return m_pid; }
    void Kill();

private:
    pid_t m_pid = -1;
};

// Polls until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

// The managed client window whose _NET_WM_NAME/WM_NAME is title, or None.
Window FindClientByTitle(Display* d, const std::string& title);
Window WaitForClient(Display* d, const std::string& title);

// An xterm with the given title and class that stays open.
std::vector<std::string> XtermCommand(const std::string& title, const std::string& className);

// Active window according to the window manager.
Window ActiveWindow(Display* d);
void Activate(Display* d, Window w);

}  // namespace qk::test
