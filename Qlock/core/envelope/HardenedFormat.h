#pragma once
// The hardened database file: the same zlib-compressed database stream as the
// classic file, encrypted with AES-256-GCM under a key derived from the master
// password with Argon2id. Everything before the ciphertext is bound to it as
// associated data. Layout (little-endian), documented in docs/file-format.md:
//
//   u32 H, header text (H bytes, string 1009 + 0x1A)
//   u8 kdf (1 = Argon2id), u8 flags, u16 salt length S
//   u32 memory KiB, u32 passes, u32 lanes, S bytes salt
//   12 bytes nonce, 32 bytes key check, u32 C, u32 L
//   32 bytes SHA-256 of everything above
//   C bytes ciphertext, 16 bytes tag

#include <cstdint>
#include <string>
#include <vector>

#include "crypto/Argon2id.h"

namespace qk::storage {

constexpr uint8_t kKdfArgon2id = 1;
// The file was saved without a master password: the default passphrase protects it.
constexpr uint8_t kFlagDefaultPassphrase = 0x01;

constexpr size_t kSaltSize = 32;     // written
constexpr size_t kMinSaltSize = 16;  // accepted when read
constexpr size_t kMaxSaltSize = 64;
constexpr size_t kKeyCheckSize = 32;
constexpr size_t kHeaderDigestSize = 32;

// What a reader accepts: beyond these a file is refused before anything is
// allocated or derived.
constexpr uint32_t kMaxKdfMemoryKiB = 1024 * 1024;  // 1 GiB
constexpr uint32_t kMaxKdfPasses = 32;
constexpr uint32_t kMaxKdfLanes = 16;

// String 1009 followed by 0x1A.
std::string HardenedFileHeader();

struct CHardenedHeader {
    uint8_t flags = 0;
    crypto::Argon2Cost cost;
    std::vector<uint8_t> salt;
    std::vector<uint8_t> nonce;     // 12 bytes
    std::vector<uint8_t> keyCheck;  // 32 bytes
    uint32_t compressedLength = 0;  // C, also the ciphertext length
    uint32_t plainLength = 0;       // L
};

// The whole header, from its length field to its digest: the associated data.
std::vector<uint8_t> WriteHardenedHeader(const CHardenedHeader& header);

// Sizes of the two field groups after the header text, read one after the other.
constexpr size_t kCostFieldsSize = 16;  // kdf, flags, salt length, memory, passes, lanes
constexpr size_t TailFieldsSize(size_t saltLength) { return saltLength + 12 + kKeyCheckSize + 8 + kHeaderDigestSize; }

// Each false: not a database file we can read (unknown derivation, a salt
// length, cost or length outside the limits).
bool ReadCostFields(const uint8_t* fields, CHardenedHeader& header, size_t& saltLength);
bool ReadTailFields(const uint8_t* fields, size_t saltLength, CHardenedHeader& header);

bool CostWithinLimits(const crypto::Argon2Cost& cost);

}  // namespace qk::storage
