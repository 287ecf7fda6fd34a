/*
 * Starts programs as child processes and works with their windows through properties and messages
 * on the root window. A test launches a command, polls the window manager's client list for its
 * title, and goes on with the window id it gets. A wait that runs out of time only returns false
 * or None, so the caller has to check the result.
 */
#include "X11TestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "x11/XHandles.h"
#include "x11/XProperties.h"

namespace qk::test {

CChildProcess::CChildProcess(const std::vector<std::string>& argv) {
    m_pid = ::fork();
    if (m_pid == 0) {
        // The pointers borrow argv's strings, which the child has in its own copy of memory;
        // execvp needs the closing null.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
}

CChildProcess::~CChildProcess() { Kill(); }

void CChildProcess::Kill() {
    // kill() with pid -1 would signal every process the user may signal. Resetting m_pid makes a
    // second Kill, such as the destructor's, do nothing.
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        // The condition is tested before the clock, so it runs at least once even with a zero
        // timeout.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

Window FindClientByTitle(Display* d, const std::string& title) {
    auto list = x11::ReadProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST", False), XA_WINDOW);
    if (!list) return None;
    for (uint32_t w : list->items) {
        auto name = x11::ReadProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False));
        std::string text = name ? std::string(name->bytes.begin(), name->bytes.end()) : "";
        if (text.empty()) {
            // A window of the list may close meanwhile (an earlier test's xterm).
            x11::CXErrorTrap trap(d);
            char* raw = nullptr;
            if (XFetchName(d, w, &raw) && raw) {
                text = raw;
                XFree(raw);
            }
        }
        if (text == title) return w;
    }
    return None;
}

Window WaitForClient(Display* d, const std::string& title) {
    Window found = None;
    WaitFor([&] { return (found = FindClientByTitle(d, title)) != None; });
    return found;
}

std::vector<std::string> XtermCommand(const std::string& title, const std::string& className) {
    return {"xterm", "-T", title, "-class", className, "-geometry", "60x10+100+100", "-e", "sleep", "600"};
}

Window ActiveWindow(Display* d) {
    auto w = x11::ReadWindowProperty(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW");
    return w ? *w : None;
}

void Activate(Display* d, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    // Source indication 2 of EWMH: the request counts as a direct user action, as from a pager.
    e.xclient.data.l[0] = 2;
    // The substructure masks on the root window bring the message to the window manager; the flush
    // does not wait for the focus to change.
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
}

}  // namespace qk::test
