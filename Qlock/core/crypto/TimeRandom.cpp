#include "crypto/TimeRandom.h"

#include <gcrypt.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "common/little_endian.h"
#include "crypto/GcryptRuntime.h"
#include "crypto/SingleBlock.h"

namespace qk::crypto {

namespace {

// Seconds between 1601-01-01 and 1970-01-01 (the FILETIME epoch and the Unix one).
constexpr uint64_t kEpochDifferenceSeconds = 11644473600ULL;

void XorInto(uint8_t* out, const uint8_t* a, const uint8_t* b, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = a[i] ^ b[i];
}

void Require(bool ok) {
    if (!ok) throw std::runtime_error("block cipher unavailable");
}

// One block through a kept cipher; a cipher that libgcrypt could not set up
// fails every draw, as it failed before.
void Encrypt(CKeyedBlockCipher& cipher, uint8_t* block) { Require(cipher.EncryptBlock(block)); }

SecureBuffer StrongSeed() {
    EnsureGcrypt();
    SecureBuffer seed(CTimeRandom::kKeySize + CTimeRandom::kStateSize);
    gcry_randomize(seed.data(), seed.size(), GCRY_STRONG_RANDOM);
    return seed;
}

struct ProcessGenerator {
    std::mutex mutex;
    CTimeRandom generator;

    ProcessGenerator() : ProcessGenerator(StrongSeed()) {}

private:
    // The seed is wiped when this constructor returns; K lives on only in the ciphers.
    explicit ProcessGenerator(const SecureBuffer& seed) : generator(seed.data(), seed.data() + CTimeRandom::kKeySize) {}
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
    : m_cast(std::make_unique<CKeyedBlockCipher>(BlockAlgorithm::kCast128, key)),
      m_aes(std::make_unique<CKeyedBlockCipher>(BlockAlgorithm::kAes128, key)),
      m_state(startState, kStateSize),
      m_clock(std::move(clock)) {}

CTimeRandom::~CTimeRandom() = default;

uint32_t CTimeRandom::Next(TimeRandomVariant variant) {
    const uint64_t ticks = m_clock();
    return variant == TimeRandomVariant::kCast128 ? NextCast128(ticks) : NextAes128(ticks);
}

uint32_t CTimeRandom::NextBelow(TimeRandomVariant variant, uint32_t n) {
    const uint32_t value = Next(variant);
    return n == 0 ? 0 : value % n;
}

uint32_t CTimeRandom::NextCast128(uint64_t ticks) {
    uint8_t i[8], r[8];
    // D: the high half of T, then the low half, each little-endian.
    PutLe32(i, static_cast<uint32_t>(ticks >> 32));
    PutLe32(i + 4, static_cast<uint32_t>(ticks));
    Encrypt(*m_cast, i);  // I = E(D)
    XorInto(r, i, m_state.data(), 8);
    Encrypt(*m_cast, r);  // R = E(I ^ V)
    XorInto(m_state.data(), r, i, 8);
    Encrypt(*m_cast, m_state.data());  // V = E(R ^ I)
    const uint32_t value = GetLe32(r);
    SecureWipe(i, sizeof i);
    SecureWipe(r, sizeof r);
    return value;
}

uint32_t CTimeRandom::NextAes128(uint64_t ticks) {
    // Only the first 8 bytes of each 16-byte block carry data; the rest stay zero.
    uint8_t i[16] = {}, r[16] = {}, v[16] = {};
    PutLe32(i, static_cast<uint32_t>(ticks));
    PutLe32(i + 4, static_cast<uint32_t>(ticks >> 32));
    Encrypt(*m_aes, i);  // I = E(D)
    XorInto(r, i, m_state.data(), 8);
    Encrypt(*m_aes, r);  // R = E(I[0..8) ^ V, 0)
    XorInto(v, r, i, 8);
    Encrypt(*m_aes, v);  // V = E(R[0..8) ^ I[0..8), 0)[0..8)
    std::memcpy(m_state.data(), v, 8);
    const uint32_t value = GetLe32(r);
    SecureWipe(i, sizeof i);
    SecureWipe(r, sizeof r);
    SecureWipe(v, sizeof v);
    return value;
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
