#pragma once
// The time-based generator (an ANSI X9.17 construction over CAST-128 or
// AES-128) behind the second and third password generator methods.
//
// The key K and the start value of the 8-byte state V come from libgcrypt's
// strong random source once per process, so that generated passwords cannot
// be predicted from the clock alone; the construction is otherwise the
// classic one. One state V is shared by both variants.

#include <cstdint>
#include <functional>
#include <memory>

#include "common/secure_buffer.h"

namespace qk::crypto {

class CKeyedBlockCipher;

enum class TimeRandomVariant {
    kCast128,  // second password generator method
    kAes128,   // third password generator method
};

// The next 32-bit value of the process-wide generator. Thread-safe.
uint32_t TimeRandom(TimeRandomVariant variant);
// TimeRandom(variant) modulo n; 0 when n is 0.
uint32_t TimeRandomBelow(TimeRandomVariant variant, uint32_t n);

// The current system time as 100-nanosecond intervals since 1 January 1601 UTC.
uint64_t SystemTimeTicks();

// One generator with its own key, state and clock; one thread at a time. The
// process-wide functions above use one of these behind a mutex; tests build
// their own with known K, V and clock.
class CTimeRandom {
public:
    static constexpr size_t kKeySize = 16;
    static constexpr size_t kStateSize = 8;
    using Clock = std::function<uint64_t()>;  // same unit as SystemTimeTicks

    // key: 16 bytes, startState: 8 bytes. Both ciphers are keyed here, once;
    // the key is then held only inside them (libgcrypt secure memory).
    CTimeRandom(const uint8_t* key, const uint8_t* startState, Clock clock = SystemTimeTicks);
    ~CTimeRandom();

    uint32_t Next(TimeRandomVariant variant);
    uint32_t NextBelow(TimeRandomVariant variant, uint32_t n);
    // The state V (8 bytes) after the last draw.
    const SecureBuffer& State() const { return m_state; }

private:
    uint32_t NextCast128(uint64_t ticks);
    uint32_t NextAes128(uint64_t ticks);

    std::unique_ptr<CKeyedBlockCipher> m_cast;
    std::unique_ptr<CKeyedBlockCipher> m_aes;
    SecureBuffer m_state;
    Clock m_clock;
};

}  // namespace qk::crypto
