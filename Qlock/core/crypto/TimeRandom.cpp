#include "crypto/TimeRandom.h"

#include <gcrypt.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "crypto/GcryptRuntime.h"
#include "crypto/SingleBlock.h"

namespace qk::crypto {

namespace {

// Seconds between 1601-01-01 and 1970-01-01 (the FILETIME epoch and the Unix one).
constexpr uint64_t kEpochDifferenceSeconds = 11644473600ULL;

void PutLe32(uint8_t* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetLe32(const uint8_t* in) {
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

void XorInto(uint8_t* out, const uint8_t* a, const uint8_t* b, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = a[i] ^ b[i];
}

void Require(bool ok) {
    if (!ok) throw std::runtime_error("block cipher unavailable");
}

struct ProcessGenerator {
    std::mutex mutex;
    CTimeRandom generator;

    static CTimeRandom MakeSeeded() {
        EnsureGcrypt();
        SecureBuffer seed(CTimeRandom::kKeySize + CTimeRandom::kStateSize);
        gcry_randomize(seed.data(), seed.size(), GCRY_STRONG_RANDOM);
        return CTimeRandom(seed.data(), seed.data() + CTimeRandom::kKeySize);
    }
    ProcessGenerator() : generator(MakeSeeded()) {}
};

ProcessGenerator& Process() {
    static ProcessGenerator instance;
    return instance;
}

}  // namespace

uint64_t SystemTimeTicks() {
    const auto sinceUnix = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceUnix).count() / 100;
    return static_cast<uint64_t>(ticks) + kEpochDifferenceSeconds * 10'000'000ULL;
}

CTimeRandom::CTimeRandom(const uint8_t* key, const uint8_t* startState, Clock clock)
    : m_key(key, kKeySize), m_state(startState, kStateSize), m_clock(std::move(clock)) {}

uint32_t CTimeRandom::Next(TimeRandomVariant variant) {
    const uint64_t ticks = m_clock();
    return variant == TimeRandomVariant::kCast128 ? NextCast128(ticks) : NextAes128(ticks);
}

uint32_t CTimeRandom::NextBelow(TimeRandomVariant variant, uint32_t n) {
    const uint32_t value = Next(variant);
    return n == 0 ? 0 : value % n;
}

uint32_t CTimeRandom::NextCast128(uint64_t ticks) {
    SecureBuffer i(8), r(8);
    // D: the high half of T, then the low half, each little-endian.
    PutLe32(i.data(), static_cast<uint32_t>(ticks >> 32));
    PutLe32(i.data() + 4, static_cast<uint32_t>(ticks));
    Require(Cast128EncryptBlock(m_key.data(), i.data()));  // I = E(D)
    XorInto(r.data(), i.data(), m_state.data(), 8);
    Require(Cast128EncryptBlock(m_key.data(), r.data()));  // R = E(I ^ V)
    XorInto(m_state.data(), r.data(), i.data(), 8);
    Require(Cast128EncryptBlock(m_key.data(), m_state.data()));  // V = E(R ^ I)
    return GetLe32(r.data());
}

uint32_t CTimeRandom::NextAes128(uint64_t ticks) {
    // Only the first 8 bytes of each 16-byte block carry data; the rest stay zero.
    SecureBuffer i(16), r(16), v(16);
    PutLe32(i.data(), static_cast<uint32_t>(ticks));
    PutLe32(i.data() + 4, static_cast<uint32_t>(ticks >> 32));
    Require(Aes128EncryptBlock(m_key.data(), i.data()));  // I = E(D)
    XorInto(r.data(), i.data(), m_state.data(), 8);
    Require(Aes128EncryptBlock(m_key.data(), r.data()));  // R = E(I[0..8) ^ V, 0)
    XorInto(v.data(), r.data(), i.data(), 8);
    Require(Aes128EncryptBlock(m_key.data(), v.data()));  // V = E(R[0..8) ^ I[0..8), 0)[0..8)
    std::memcpy(m_state.data(), v.data(), 8);
    return GetLe32(r.data());
}

uint32_t TimeRandom(TimeRandomVariant variant) {
    ProcessGenerator& process = Process();
    std::lock_guard<std::mutex> lock(process.mutex);
    return process.generator.Next(variant);
}

uint32_t TimeRandomBelow(TimeRandomVariant variant, uint32_t n) {
    ProcessGenerator& process = Process();
    std::lock_guard<std::mutex> lock(process.mutex);
    return process.generator.NextBelow(variant, n);
}

}  // namespace qk::crypto
