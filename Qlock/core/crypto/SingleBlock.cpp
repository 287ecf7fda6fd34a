#include "crypto/SingleBlock.h"

#include "crypto/GcryptRuntime.h"

namespace qk::crypto {

namespace {

int GcryAlgorithm(BlockAlgorithm algorithm) {
    EnsureGcrypt();  // before the first handle is opened
    return algorithm == BlockAlgorithm::kCast128 ? GCRY_CIPHER_CAST5 : GCRY_CIPHER_AES128;
}

}  // namespace

CKeyedBlockCipher::CKeyedBlockCipher(BlockAlgorithm algorithm, const uint8_t key[16])
    : m_cipher(GcryAlgorithm(algorithm), GCRY_CIPHER_MODE_ECB),
      m_blockSize(algorithm == BlockAlgorithm::kCast128 ? 8 : 16) {
    m_keyed = m_cipher.ok() && gcry_cipher_setkey(m_cipher.get(), key, 16) == 0;
}

bool CKeyedBlockCipher::EncryptBlock(uint8_t* block) {
    // ECB keeps no state between blocks: a kept context gives what a fresh one would.
    return m_keyed && gcry_cipher_encrypt(m_cipher.get(), block, m_blockSize, nullptr, 0) == 0;
}

bool Cast128EncryptBlock(const uint8_t key[16], uint8_t block[8]) {
    return CKeyedBlockCipher(BlockAlgorithm::kCast128, key).EncryptBlock(block);
}

bool Aes128EncryptBlock(const uint8_t key[16], uint8_t block[16]) {
    return CKeyedBlockCipher(BlockAlgorithm::kAes128, key).EncryptBlock(block);
}

}  // namespace qk::crypto
