#include "cli/SecretInput.h"

#include "cli/SecureOutput.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <cerrno>

namespace qk::cli {

namespace {

// The terminal state to restore when a signal ends the program mid-prompt.
int g_ttyFd = -1;
struct termios g_savedTty;

void RestoreTerminalAndDie(int signal) {
    if (g_ttyFd >= 0) ::tcsetattr(g_ttyFd, TCSADRAIN, &g_savedTty);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Echo off for the lifetime of the object. Off at once (TCSANOW) and back
// after what was written has gone out (TCSADRAIN); neither flushes the
// input, so answers typed ahead of their prompt are read, not lost.
class CEchoOff {
public:
    explicit CEchoOff(int fd) : m_fd(fd) {
        if (::tcgetattr(fd, &g_savedTty) != 0) return;
        struct termios quiet = g_savedTty;
        quiet.c_lflag &= tcflag_t(~(ECHO | ECHOE | ECHOK | ECHONL));
        g_ttyFd = fd;
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) m_old[Index(s)] = ::signal(s, RestoreTerminalAndDie);
        m_active = ::tcsetattr(fd, TCSANOW, &quiet) == 0;
    }
    ~CEchoOff() {
        if (g_ttyFd < 0) return;
        ::tcsetattr(m_fd, TCSADRAIN, &g_savedTty);
        g_ttyFd = -1;
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) ::signal(s, m_old[Index(s)]);
    }
    CEchoOff(const CEchoOff&) = delete;
    CEchoOff& operator=(const CEchoOff&) = delete;
    bool Active() const { return m_active; }

private:
    static int Index(int signal) { return signal % 32; }
    int m_fd;
    bool m_active = false;
    sighandler_t m_old[32] = {};
};

void WriteText(int fd, const char* text) { WriteAll(fd, text, std::strlen(text)); }

}  // namespace

bool ReadSecretLine(int fd, SecureBuffer& out) {
    out.clear();
    bool any = false;
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        any = true;
        if (c == '\n') break;
        out.append(&c, 1);
        c = 0;
    }
    if (!out.empty() && out[out.size() - 1] == '\r') out.resize(out.size() - 1);
    return any;
}

bool ReadFromTerminal(const char* prompt, SecureBuffer& out) {
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = false;
    {
        // Echo goes off before the prompt shows: whatever is typed once it is seen stays hidden.
        CEchoOff quiet(fd);
        WriteText(fd, prompt);
        ok = quiet.Active() && ReadSecretLine(fd, out);
        WriteText(fd, "\n");
    }
    ::close(fd);
    return ok;
}

}  // namespace qk::cli
