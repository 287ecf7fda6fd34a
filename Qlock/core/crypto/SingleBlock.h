#pragma once
// Single-block encryption without chaining, for the time-based generator:
// CAST-128 (RFC 2144, 128-bit key, 16 rounds; libgcrypt reads the 8-byte block
// as two big-endian halves, as the RFC says) and AES-128 (FIPS 197).

#include <cstddef>
#include <cstdint>

#include "crypto/GcryHandles.h"

namespace qk::crypto {

enum class BlockAlgorithm {
    kCast128,  // 8-byte blocks
    kAes128,   // 16-byte blocks
};

// A block cipher keyed once and kept open, so that each block costs one
// encryption rather than a context set-up and key schedule. The context and
// its key schedule live in libgcrypt secure memory and are wiped when the
// object goes. Not for use from two threads at once.
class CKeyedBlockCipher {
public:
    CKeyedBlockCipher(BlockAlgorithm algorithm, const uint8_t key[16]);

    // False when libgcrypt could not set the cipher up.
    bool ok() const { return m_keyed; }
    size_t BlockSize() const { return m_blockSize; }
    // Encrypts one block of BlockSize() bytes in place; false when not ok().
    bool EncryptBlock(uint8_t* block);

private:
    CGcryCipher m_cipher;
    size_t m_blockSize;
    bool m_keyed = false;
};

// One block with a context of its own; false when libgcrypt cannot set the
// cipher up.
bool Cast128EncryptBlock(const uint8_t key[16], uint8_t block[8]);
bool Aes128EncryptBlock(const uint8_t key[16], uint8_t block[16]);

}  // namespace qk::crypto
