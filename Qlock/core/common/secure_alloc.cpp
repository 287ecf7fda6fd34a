#include "common/secure_alloc.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QK_SECURE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define QK_SECURE_HEAP 1
#endif
#endif

namespace qk {
namespace {

constexpr size_t kMinClass = 16;    // smallest slot
constexpr size_t kMaxClass = 8192;  // larger blocks get their own mapping
constexpr size_t kArenaBytes = 64 * 1024;
constexpr size_t kClassCount = 10;  // 16, 32, …, 8192

size_t ClassIndex(size_t size) {
    size_t index = 0;
    for (size_t slot = kMinClass; slot < size; slot <<= 1) ++index;
    return index;
}

size_t PageRounded(size_t size) {
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

struct FreeSlot {
    FreeSlot* next;
};

class SecurePool {
public:
    void* Allocate(size_t size) {
        if (size > kMaxClass) return TakeLarge(PageRounded(size));
        const size_t index = ClassIndex(size);
        std::lock_guard lock(m_mutex);
        FreeSlot*& head = m_free[index];
        if (!head) Refill(index);
        FreeSlot* slot = head;
        head = slot->next;
        slot->next = nullptr;
        return slot;
    }

    void Release(void* p, size_t size) noexcept {
        if (!p) return;
        if (size > kMaxClass) {
            KeepOrUnmap(p, PageRounded(size));
            return;
        }
        std::lock_guard lock(m_mutex);
        auto* slot = static_cast<FreeSlot*>(p);
        FreeSlot*& head = m_free[ClassIndex(size)];
        slot->next = head;
        head = slot;
    }

    SecureMemoryStats Usage() {
        std::lock_guard lock(m_mutex);
        return m_stats;
    }

private:
    // A new arena for one size class, threaded onto its free list. Arenas
    // stay mapped for the life of the process: their slots are reused.
    void Refill(size_t index) {
        auto* arena = static_cast<uint8_t*>(MapLockedHeld(kArenaBytes));
        const size_t slot = kMinClass << index;
        FreeSlot* head = nullptr;
        for (size_t offset = kArenaBytes; offset >= slot; offset -= slot) {
            auto* s = reinterpret_cast<FreeSlot*>(arena + offset - slot);
            s->next = head;
            head = s;
        }
        m_free[index] = head;
    }

    // Opening a file needs a few large blocks (the file, the inflated
    // stream) each time; mapping and locking them anew faults every page in,
    // so a few wiped large mappings are kept for the next one of similar size.
    struct Spare {
        void* p;
        size_t bytes;
    };
    static constexpr size_t kSpareLimit = 8 * 1024 * 1024;

    void* TakeLarge(size_t bytes) {
        std::lock_guard lock(m_mutex);
        for (auto it = m_spare.begin(); it != m_spare.end(); ++it) {
            if (it->bytes >= bytes && it->bytes / 2 <= bytes) {
                void* p = it->p;
                m_spareBytes -= it->bytes;
                m_inUse.push_back(*it);
                m_spare.erase(it);
                return p;
            }
        }
        void* p = MapLockedHeld(bytes);
        m_inUse.push_back({p, bytes});
        return p;
    }

    void KeepOrUnmap(void* p, size_t bytes) noexcept {
        std::lock_guard lock(m_mutex);
        size_t mapped = bytes;
        for (auto it = m_inUse.begin(); it != m_inUse.end(); ++it) {
            if (it->p == p) {
                mapped = it->bytes;
                m_inUse.erase(it);
                break;
            }
        }
        if (m_spareBytes + mapped <= kSpareLimit) {
            try {
                m_spare.push_back({p, mapped});
                m_spareBytes += mapped;
                return;
            } catch (const std::bad_alloc&) {
            }
        }
        UnmapHeld(p, mapped);
    }

    void* MapLockedHeld(size_t bytes) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        madvise(p, bytes, MADV_DONTDUMP);
        if (mlock(p, bytes) == 0) {
            m_stats.lockedBytes += bytes;
        } else {
            m_stats.unlockedBytes += bytes;
            m_unlocked.push_back(p);
        }
        return p;
    }

    void UnmapHeld(void* p, size_t bytes) noexcept {
        bool locked = true;
        for (auto it = m_unlocked.begin(); it != m_unlocked.end(); ++it) {
            if (*it == p) {
                m_unlocked.erase(it);
                locked = false;
                break;
            }
        }
        (locked ? m_stats.lockedBytes : m_stats.unlockedBytes) -= bytes;
        if (locked) munlock(p, bytes);
        munmap(p, bytes);
    }

    std::mutex m_mutex;
    std::array<FreeSlot*, kClassCount> m_free{};
    std::vector<void*> m_unlocked;  // large mappings the kernel would not lock
    std::vector<Spare> m_inUse;     // large mappings handed out (a reused one may be larger)
    std::vector<Spare> m_spare;     // wiped large mappings kept for reuse
    size_t m_spareBytes = 0;
    SecureMemoryStats m_stats;
};

[[maybe_unused]] SecurePool& Pool() {
    // Never destroyed: buffers in static objects are released after main.
    static auto* pool = new SecurePool;
    return *pool;
}

}  // namespace

#ifdef QK_SECURE_HEAP
void* SecureAllocate(size_t size) { return ::operator new(size); }
void SecureRelease(void* p, size_t) noexcept { ::operator delete(p); }
SecureMemoryStats SecureMemoryUsage() { return {}; }
#else
void* SecureAllocate(size_t size) { return Pool().Allocate(size ? size : 1); }
void SecureRelease(void* p, size_t size) noexcept { Pool().Release(p, size ? size : 1); }
SecureMemoryStats SecureMemoryUsage() { return Pool().Usage(); }
#endif

}  // namespace qk
