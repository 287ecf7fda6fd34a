/*
 * Checks how an area shared between processes comes into being, is seen by others and ends, using
 * real processes instead of mocks. Forked children hold an area and report over a pipe. They then
 * pause until they are killed, so the parent decides when a hold ends. The parent builds each name
 * before it forks, which gives both sides the same name although it contains a process id. The
 * last test changes the runtime folder variable of this process and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <string>

#include "sharedarea/SharedArea.h"

namespace {

using qk::CSharedArea;

// Each test uses its own name, so a real instance on the machine is never touched.
std::string TestName(const char* what) {
    return std::string("QuillockTest_") + what + "_" + std::to_string(::getpid());
}

// A child process that creates the area, writes a marker and then waits to be killed.
pid_t StartHolder(const std::string& name, uint32_t marker) {
    // The pipe carries one byte from child to parent. Without it the parent could open the area
    // before the child had created it.
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        auto opened = CSharedArea::CreateOrOpen(name);
        // The holder has to be the creator. Leaving here without writing closes the child's end of
        // the pipe, so the parent reads end of file and returns -1.
        if (!opened.area || opened.existed) ::_exit(3);
        qk::hook::SharedAreaLayout* view = opened.area->MapForWriting();
        view->mainWindow = marker;
        // The marker and the ready flag are both set before the byte is sent, so a parent that has
        // read the byte can expect to find both.
        qk::hook::SetReady(*view, true);
        const char ok = 1;
        (void)!::write(ready[1], &ok, 1);
        // Looping keeps `opened` in scope, and with it the hold on the area; a signal that merely
        // interrupts pause() does not end it.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char ok = 0;
    // A result of 0 means the child went away without reporting. This works because the parent has
    // closed its own write end first.
    const bool started = ::read(ready[0], &ok, 1) == 1;
    ::close(ready[0]);
    return started ? pid : -1;
}

// SIGKILL lets no destructor run, so whatever ends the hold must come from the system. Waiting for
// the child ensures that it is gone before the test looks at the area again.
void Kill(pid_t pid) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

TEST(SharedArea, ASecondOpenerSeesTheFirstAndItsContents) {
    const std::string name = TestName("second");
    const pid_t holder = StartHolder(name, 0x1234567);
    ASSERT_GT(holder, 0);

    auto second = CSharedArea::CreateOrOpen(name);
    ASSERT_TRUE(second.area);
    EXPECT_TRUE(second.existed);
    const qk::hook::SharedAreaLayout* view = second.area->MapForReading();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(qk::hook::IsReady(*view));
    EXPECT_EQ(view->mainWindow, 0x1234567u);
    EXPECT_TRUE(CSharedArea::OpenExisting(name));
    Kill(holder);
}

TEST(SharedArea, AKilledHolderLeavesNothingThatBlocksTheNextStart) {
    const std::string name = TestName("killed");
    const pid_t holder = StartHolder(name, 77);
    ASSERT_GT(holder, 0);
    EXPECT_TRUE(CSharedArea::OpenExisting(name));
    Kill(holder);

    EXPECT_FALSE(CSharedArea::OpenExisting(name));
    auto next = CSharedArea::CreateOrOpen(name);
    ASSERT_TRUE(next.area);
    EXPECT_FALSE(next.existed);
    const qk::hook::SharedAreaLayout* view = next.area->MapForReading();
    ASSERT_NE(view, nullptr);
    // The killed holder had set the ready flag and written 77. A new area must show neither, or a
    // later start would take stale contents for a live instance.
    EXPECT_FALSE(qk::hook::IsReady(*view));
    EXPECT_EQ(view->mainWindow, 0u);
}

TEST(SharedArea, ClosingTheLastHolderEndsItsExistence) {
    // The quit handshake of a second instance: close, create again, and see
    // whether the first instance still holds the area.
    const std::string name = TestName("close");
    auto first = CSharedArea::CreateOrOpen(name);
    ASSERT_TRUE(first.area);
    EXPECT_FALSE(first.existed);
    auto again = CSharedArea::CreateOrOpen(name);
    EXPECT_TRUE(again.existed);
    again.area.reset();
    // The temporary result is destroyed at the end of the statement, so this probe does not itself
    // keep the area alive for the check after the next reset.
    EXPECT_TRUE(CSharedArea::CreateOrOpen(name).existed);
    first.area.reset();
    EXPECT_FALSE(CSharedArea::CreateOrOpen(name).existed);
}

TEST(SharedArea, OfInstancesStartingTogetherExactlyOneIsFirst) {
    const std::string name = TestName("race");
    constexpr int kStarters = 8;
    int results[2];
    ASSERT_EQ(::pipe(results), 0);
    // Nothing is ever written to this pipe. The starters block in read() until the parent closes
    // the last write end, which releases them all together.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> starters;
    for (int i = 0; i < kStarters; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(go[1]);
            ::close(results[0]);
            char start = 0;
            (void)!::read(go[0], &start, 1);  // all begin at the same moment
            auto opened = CSharedArea::CreateOrOpen(name);
            // One byte per starter: 'x' for no area, 'e' for one that existed already, 'f' for the
            // first.
            const char answer = !opened.area ? 'x' : opened.existed ? 'e' : 'f';
            (void)!::write(results[1], &answer, 1);
            for (;;) ::pause();  // keep holding until killed
        }
        starters.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);  // end of file wakes every starter
    std::string answers;
    for (int i = 0; i < kStarters; ++i) {
        char a = 0;
        if (::read(results[0], &a, 1) != 1) break;  // the starters are killed below whatever happened
        answers += a;
    }
    for (pid_t pid : starters) Kill(pid);
    ::close(results[0]);
    ::close(results[1]);
    // With 8 starters the answers must hold one 'f' and seven 'e'. An 'x' or a missing answer
    // makes at least one of the two counts wrong.
    EXPECT_EQ(std::count(answers.begin(), answers.end(), 'f'), 1) << answers;
    EXPECT_EQ(std::count(answers.begin(), answers.end(), 'e'), kStarters - 1) << answers;
}

TEST(SharedArea, AFolderOthersCanWriteIsNotUsed) {
    const std::string saved = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    char shared[] = "/tmp/qk-open-runtime.XXXXXX";
    // mkdtemp fills in the X characters in place, hence the writable array, and creates the folder
    // with mode 0700. The chmod after it is what opens the folder to others.
    ASSERT_NE(::mkdtemp(shared), nullptr);
    ::chmod(shared, 0777);
    ::setenv("XDG_RUNTIME_DIR", shared, 1);

    const std::string folder = CSharedArea::Folder();
    // For effective user 1000 the fallback is /tmp/quillock-1000.
    EXPECT_EQ(folder, "/tmp/quillock-" + std::to_string(::geteuid()));
    struct stat st {};
    // lstat does not follow a symbolic link, so the mode checked belongs to the entry of that name
    // itself.
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::string name = TestName("fallback");
    EXPECT_TRUE(CSharedArea::CreateOrOpen(name).area);
    ::unlink((folder + "/" + name).c_str());
    ::unlink((folder + "/" + name + ".guard").c_str());

    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    ::rmdir(shared);
    EXPECT_EQ(CSharedArea::Folder(), saved);
}

}  // namespace
