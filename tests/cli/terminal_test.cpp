// The master password typed on a real pseudo-terminal: prompted for, never
// echoed, and the terminal's echo is back afterwards.

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <string>

#include "cli_fixture.h"

namespace {

class TerminalTest : public CliFixture {
protected:
    // Reads from the terminal's master side until `marker` stands at or after
    // `from` (or 10 s pass).
    static std::string ReadUntil(int master, const std::string& marker, std::string seen = {}, size_t from = 0) {
        char buffer[512];
        while (seen.find(marker, from) == std::string::npos) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0) break;
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            seen.append(buffer, size_t(n));
        }
        return seen;
    }
};

// The answers are typed one per prompt; a wrong one brings message 1276 and the next prompt.
TEST_F(TerminalTest, PasswordIsReadWithoutEcho) {
    const std::string file = WriteRichDatabase("t.pwd", "typed-secret");
    const std::vector<std::string> answers = {"wrong-guess", "typed-secret"};
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);

    const std::string binary = CCliRunner::Binary();
    std::vector<std::string> envStore = m_cli->Environment();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(master);
        ::login_tty(slave);  // new session, the pty as controlling terminal and standard streams
        std::vector<char*> envp;
        for (std::string& e : envStore) envp.push_back(e.data());
        envp.push_back(nullptr);
        const char* argv[] = {binary.c_str(), "ls", file.c_str(), nullptr};
        ::execve(binary.c_str(), const_cast<char**>(argv), envp.data());
        ::_exit(127);
    }

    std::string seen;
    for (const std::string& answer : answers) {
        const size_t before = seen.size();
        seen = ReadUntil(master, "Master password: ", seen, before);
        ASSERT_NE(seen.find("Master password: ", before), std::string::npos) << seen;
        const std::string line = answer + "\n";
        ASSERT_EQ(::write(master, line.data(), line.size()), ssize_t(line.size()));
    }
    // The parent keeps the slave side open, so the end of output is the last listed entry.
    seen = ReadUntil(master, "Ideas", seen);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
    EXPECT_EQ(seen.find("typed-secret"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("wrong-guess"), std::string::npos) << seen;
    EXPECT_NE(seen.find("error 1276: " + Text(1276)), std::string::npos) << seen;
    EXPECT_NE(seen.find("web\tShops\tShop\twendy"), std::string::npos) << seen;

    struct termios after {};
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    EXPECT_TRUE(after.c_lflag & ECHO);
    ::close(master);
    ::close(slave);
}

}  // namespace
