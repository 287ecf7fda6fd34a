#include "crypto/SingleBlock.h"

#include <cstddef>

#include "crypto/GcryHandles.h"
#include "crypto/GcryptRuntime.h"

namespace qk::crypto {

namespace {

bool EncryptOneBlock(int algorithm, const uint8_t key[16], uint8_t* block, size_t blockSize) {
    EnsureGcrypt();
    CGcryCipher cipher(algorithm, GCRY_CIPHER_MODE_ECB);
    if (!cipher.ok() || gcry_cipher_setkey(cipher.get(), key, 16) != 0) return false;
    return gcry_cipher_encrypt(cipher.get(), block, blockSize, nullptr, 0) == 0;
}

}  // namespace

bool Cast128EncryptBlock(const uint8_t key[16], uint8_t block[8]) {
    return EncryptOneBlock(GCRY_CIPHER_CAST5, key, block, 8);
}

bool Aes128EncryptBlock(const uint8_t key[16], uint8_t block[16]) {
    return EncryptOneBlock(GCRY_CIPHER_AES128, key, block, 16);
}

}  // namespace qk::crypto
