// The time-based generator against a reference written out byte by byte, with
// K, V and the clock injected.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "crypto/SingleBlock.h"
#include "crypto/TimeRandom.h"
#include "hex.h"

using namespace qk::crypto;

namespace {

const std::vector<uint8_t> kKey = FromHex("00112233445566778899aabbccddeeff");
const std::vector<uint8_t> kStart = FromHex("0102030405060708");
// The eight bytes all differ, so a swapped half or a wrong byte order changes the expected result.
constexpr uint64_t kTicks = 0x0123456789abcdefULL;

// The top byte is widened first, because shifting a promoted int by 24 could reach its sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// The number one draw returns and the eight state bytes it leaves for the next.
struct Expected {
    uint32_t value;
    std::array<uint8_t, 8> state;
};

Expected ReferenceCast(std::array<uint8_t, 8> v) {
    // D = high half of T, then low half, little-endian each.
    std::array<uint8_t, 8> i = {0x67, 0x45, 0x23, 0x01, 0xef, 0xcd, 0xab, 0x89}, r{};
    Cast128EncryptBlock(kKey.data(), i.data());
    for (int k = 0; k < 8; ++k) r[k] = i[k] ^ v[k];
    Cast128EncryptBlock(kKey.data(), r.data());
    for (int k = 0; k < 8; ++k) v[k] = r[k] ^ i[k];
    Cast128EncryptBlock(kKey.data(), v.data());
    return {Le32(r.data()), v};
}

// The same three steps on 16-byte blocks. The state has eight bytes, so the upper halves of r and
// w are still zero when they are encrypted, and just the first eight bytes of w become the new
// state.
Expected ReferenceAes(const std::array<uint8_t, 8>& v) {
    // D = low half, then high half, then eight zero bytes.
    std::array<uint8_t, 16> i = {0xef, 0xcd, 0xab, 0x89, 0x67, 0x45, 0x23, 0x01}, r{}, w{};
    Aes128EncryptBlock(kKey.data(), i.data());
    for (int k = 0; k < 8; ++k) r[k] = i[k] ^ v[k];
    Aes128EncryptBlock(kKey.data(), r.data());
    for (int k = 0; k < 8; ++k) w[k] = r[k] ^ i[k];
    Aes128EncryptBlock(kKey.data(), w.data());
    Expected e{Le32(r.data()), {}};
    std::memcpy(e.state.data(), w.data(), 8);
    return e;
}

std::array<uint8_t, 8> StateOf(const CTimeRandom& g) {
    std::array<uint8_t, 8> s;
    std::memcpy(s.data(), g.State().data(), 8);
    return s;
}

}  // namespace

TEST(TimeRandomTest, BothVariantsShareOneStateWithTheirByteOrders) {
    // A fixed clock makes D the same for each draw, so successive values differ through the state
    // alone.
    CTimeRandom generator(kKey.data(), kStart.data(), [] { return kTicks; });
    std::array<uint8_t, 8> v;
    std::memcpy(v.data(), kStart.data(), 8);
    // Alternate the variants: each draw must start from the state the other left.
    for (TimeRandomVariant variant : {TimeRandomVariant::kCast128, TimeRandomVariant::kAes128,
                                      TimeRandomVariant::kAes128, TimeRandomVariant::kCast128}) {
        Expected e = variant == TimeRandomVariant::kCast128 ? ReferenceCast(v) : ReferenceAes(v);
        EXPECT_EQ(generator.Next(variant), e.value);
        EXPECT_EQ(StateOf(generator), e.state);
        v = e.state;
    }
}

TEST(TimeRandomTest, BelowIsTheValueModuloNAndZeroForZero) {
    CTimeRandom a(kKey.data(), kStart.data(), [] { return kTicks; });
    // Same key, state and clock as a, so b supplies the raw number behind each reduced one.
    CTimeRandom b(kKey.data(), kStart.data(), [] { return kTicks; });
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(a.NextBelow(TimeRandomVariant::kAes128, 62), b.Next(TimeRandomVariant::kAes128) % 62);
    EXPECT_EQ(a.NextBelow(TimeRandomVariant::kCast128, 0), 0u);
    // This function takes no key, state or clock, so the range is what can be checked.
    for (int k = 0; k < 50; ++k) EXPECT_LT(TimeRandomBelow(TimeRandomVariant::kCast128, 10), 10u);
}

TEST(TimeRandomTest, SystemTimeTicksCountsFrom1601) {
    // 100-ns ticks of 2020-01-01T00:00:00Z since 1601-01-01.
    const uint64_t jan2020 = 132223104000000000ULL;
    EXPECT_GT(SystemTimeTicks(), jan2020);
    // Fifty years without leap days; the two bounds catch a wrong epoch or tick unit.
    EXPECT_LT(SystemTimeTicks(), jan2020 + 50ULL * 365 * 24 * 3600 * 10'000'000);
}
