// The master password typed on a real pseudo-terminal: prompted for, never
// echoed, and the terminal's echo is back afterwards.

#include <poll.h>
#include <signal.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <string>

#include "cli_fixture.h"

namespace qk {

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

// The tool on a new pseudo-terminal as its controlling terminal, listing `file`.
struct TerminalRun {
    pid_t pid = -1;
    int master = -1, slave = -1;
};

// The answers, typed one per prompt or all at once ahead (a fast typist, a
// script): a wrong one brings message 1276 and the next prompt; none is echoed.
class TerminalAnswers : public TerminalTest, public ::testing::WithParamInterface<bool> {
protected:
    TerminalRun Start(const std::string& file) {
        TerminalRun run;
        EXPECT_EQ(::openpty(&run.master, &run.slave, nullptr, nullptr, nullptr), 0);
        const std::string binary = CCliRunner::Binary();
        std::vector<std::string> envStore = m_cli->Environment();
        run.pid = ::fork();
        if (run.pid == 0) {
            ::close(run.master);
            ::login_tty(run.slave);  // new session, the pty as controlling terminal and standard streams
            std::vector<char*> envp;
            for (std::string& e : envStore) envp.push_back(e.data());
            envp.push_back(nullptr);
            const char* argv[] = {binary.c_str(), "ls", file.c_str(), nullptr};
            ::execve(binary.c_str(), const_cast<char**>(argv), envp.data());
            ::_exit(127);
        }
        return run;
    }
};

TEST_P(TerminalAnswers, PasswordIsReadWithoutEcho) {
    const bool typedAhead = GetParam();
    const std::string file = WriteRichDatabase("t.pwd", "typed-secret");
    const std::vector<std::string> answers = {"wrong-guess", "typed-secret"};
    const TerminalRun run = Start(file);
    ASSERT_GT(run.pid, 0);

    std::string seen;
    if (typedAhead) {
        seen = ReadUntil(run.master, "Master password: ");
        const std::string lines = answers[0] + "\n" + answers[1] + "\n";
        ASSERT_EQ(::write(run.master, lines.data(), lines.size()), ssize_t(lines.size()));
    } else {
        for (const std::string& answer : answers) {
            const size_t before = seen.size();
            seen = ReadUntil(run.master, "Master password: ", seen, before);
            ASSERT_NE(seen.find("Master password: ", before), std::string::npos) << seen;
            const std::string line = answer + "\n";
            ASSERT_EQ(::write(run.master, line.data(), line.size()), ssize_t(line.size()));
        }
    }
    // The parent keeps the slave side open, so the end of output is the last listed entry.
    seen = ReadUntil(run.master, "Ideas", seen);
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 1000 && !ended; ++i) {
        ended = ::waitpid(run.pid, &status, WNOHANG) == run.pid;
        if (!ended) ::usleep(10000);
    }
    if (!ended) {
        // Still waiting for an answer it threw away: fail, do not hang.
        ::kill(run.pid, SIGKILL);
        ::waitpid(run.pid, &status, 0);
        ADD_FAILURE() << "still asking: " << seen;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
    EXPECT_EQ(seen.find("typed-secret"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("wrong-guess"), std::string::npos) << seen;
    EXPECT_NE(seen.find("error 1276: " + Text(1276)), std::string::npos) << seen;
    EXPECT_NE(seen.find("web\tShops\tShop\twendy"), std::string::npos) << seen;

    struct termios after {};
    ASSERT_EQ(::tcgetattr(run.slave, &after), 0);
    EXPECT_TRUE(after.c_lflag & ECHO);
    ::close(run.master);
    ::close(run.slave);
}

INSTANTIATE_TEST_SUITE_P(OnePerPromptOrAhead, TerminalAnswers, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TypedAhead" : "OnePerPrompt");
                         });

}  // namespace

}  // namespace qk
