#pragma once
// Memory for secrets: pages locked in RAM (never written to swap) and left
// out of core dumps. Small blocks come from 64 KiB arenas of one size class,
// so that a database of thousands of short passwords needs a few locked
// mappings, not one per password; large blocks get a mapping of their own.
// When the lock limit (RLIMIT_MEMLOCK) is reached the memory is still handed
// out, unlocked but still excluded from dumps. Sanitizer builds use the heap,
// so that the sanitizer sees every block.

#include <cstddef>

namespace qk {

// `size` bytes (at least 1), not zeroed. Throws std::bad_alloc.
void* SecureAllocate(size_t size);
// Gives back a block of SecureAllocate(size); the caller has wiped it.
void SecureRelease(void* p, size_t size) noexcept;

struct SecureMemoryStats {
    size_t lockedBytes = 0;    // mapped and locked
    size_t unlockedBytes = 0;  // mapped, lock refused
};
SecureMemoryStats SecureMemoryUsage();

}  // namespace qk
