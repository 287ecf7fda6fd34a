// The accessibility questions against a bus that takes the connection and
// never answers, as a stopped or hung bus does: the worker gives the bus up
// with the question, so neither the asker nor the program's exit (which joins
// the worker) waits on it.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "x11/AccessibleFocus.h"

namespace {

// Restores an environment variable when the test ends.
class CEnvSetting {
public:
    CEnvSetting(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~CEnvSetting() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Reads what the peer sends until it hangs up; false when it has not hung up
// within the wait.
bool HangsUp(int fd, int waitMs) {
    char buffer[256];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0) return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return true;
    }
}

TEST(AccessibleFocusBus, ABusThatNeverAnswersIsGivenUpWithTheQuestion) {
    char folder[] = "/tmp/qk-silent-bus.XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/bus";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 8), 0);  // connections wait in the backlog: nobody answers them

    {
        CEnvSetting bus("AT_SPI_BUS_ADDRESS", "unix:path=" + path);
        qk::CAccessibleFocus focus;
        ASSERT_TRUE(focus.IsAvailable());
        EXPECT_FALSE(focus.FocusedObject(static_cast<uint32_t>(::getpid()), "nothing").has_value());
        // The worker connected and now waits for the bus's greeting; it must
        // hang up about when the question's limit passed, not after libdbus's
        // own 25 s. The wait here is generous for a loaded machine.
        const int peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        ASSERT_GE(peer, 0);
        EXPECT_TRUE(HangsUp(peer, 10000));
        ::close(peer);
    }
    ::close(listener);
    ::unlink(path.c_str());
    ::rmdir(folder);
}

}  // namespace
