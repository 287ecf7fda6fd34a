#pragma once
// Single-block encryption without chaining, for the time-based generator:
// CAST-128 (RFC 2144, 128-bit key, 16 rounds; libgcrypt reads the 8-byte block
// as two big-endian halves, as the RFC says) and AES-128 (FIPS 197).

#include <cstdint>

namespace qk::crypto {

// Encrypt the block in place under the 16-byte key; false when libgcrypt
// cannot set the cipher up.
bool Cast128EncryptBlock(const uint8_t key[16], uint8_t block[8]);
bool Aes128EncryptBlock(const uint8_t key[16], uint8_t block[16]);

}  // namespace qk::crypto
