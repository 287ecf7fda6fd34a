// Where secret bytes live: locked pages kept out of core dumps, and a clean
// fallback when the kernel refuses to lock more.

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/secure_alloc.h"
#include "common/secure_buffer.h"
#include "proc_memory.h"

namespace {

using qk::SecureBuffer;

#if !defined(__SANITIZE_ADDRESS__)
TEST(SecureMemory, SmallAndLargeBuffersLieInLockedPagesOutOfDumps) {
    SecureBuffer small(std::string_view("hunter2"));
    SecureBuffer large(200000);
    for (const SecureBuffer* b : {&small, &large}) {
        const std::string flags = FlagsOfMappingAt(b->data());
        ASSERT_FALSE(flags.empty());
        EXPECT_TRUE(HasFlag(flags, "lo")) << flags;
        EXPECT_TRUE(HasFlag(flags, "dd")) << flags;
    }
    EXPECT_GT(qk::SecureMemoryUsage().lockedBytes, 200000u);
}

TEST(SecureMemory, WithoutALockAllowanceBuffersStillWork) {
    // A child without any lock allowance: blocks are handed out unlocked,
    // still out of dumps, and keep their contents.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit none{0, 0};
        if (setrlimit(RLIMIT_MEMLOCK, &none) != 0) _exit(10);
        // A privileged test run locks past any limit: drop that privilege.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[2]{};
        if (syscall(SYS_capget, &header, caps) == 0) {
            caps[0].effective &= ~(1u << CAP_IPC_LOCK);
            if (syscall(SYS_capset, &header, caps) != 0) _exit(15);
        }
        std::vector<SecureBuffer> many;
        for (int i = 0; i < 3000; ++i) many.emplace_back(std::string(40, char('a' + i % 26)));
        SecureBuffer large(300000);
        large[299999] = 7;
        for (int i = 0; i < 3000; ++i)
            if (many[i].view() != std::string(40, char('a' + i % 26))) _exit(11);
        if (large[299999] != 7) _exit(12);
        const std::string flags = FlagsOfMappingAt(large.data());
        if (HasFlag(flags, "lo") || !HasFlag(flags, "dd")) _exit(13);
        if (qk::SecureMemoryUsage().unlockedBytes < 300000) _exit(14);
        large.clear();
        many.clear();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

TEST(SecureMemory, SlotsAreReusedAndWipedByTheirBuffer) {
    // A freed slot comes back for the next buffer of its size; what the
    // buffer held was overwritten before the slot was released.
    const uint8_t* first = nullptr;
    {
        SecureBuffer b(std::string_view("top-secret-value"));
        first = b.data();
    }
    SecureBuffer again = SecureBuffer::ForOverwrite(16);
#if !defined(__SANITIZE_ADDRESS__)
    ASSERT_EQ(again.data(), first);
    for (size_t i = sizeof(void*); i < 16; ++i) EXPECT_EQ(again[i], 0) << i;
#endif
    (void)first;
}

}  // namespace
