/*
 * Runs one CBC pass per call through RunCbc, which the AES and Twofish entry points share. The key
 * and IV texts are parsed into wiped buffers and set on a new context, and then all whole blocks
 * go through in one call. Errors are negative, so the sign must be tested before the result is
 * used as a bit count.
 */
#include "crypto/CbcCipher.h"

#include "common/secure_buffer.h"
#include "crypto/GcryHandles.h"
#include "crypto/GcryptRuntime.h"
#include "crypto/KeyText.h"

namespace qk::crypto {

namespace {

int64_t RunCbc(int algorithm, CipherDirection direction, std::string_view keyText, std::string_view ivText,
               const uint8_t* in, size_t length, uint8_t* out) {
    EnsureGcrypt();
    SecureBuffer key;
    if (!ParseKeyText(keyText, 16, key)) return kCipherBadKeyMaterial;
    SecureBuffer iv;
    if (!ParseKeyText(ivText, kCipherBlockSize, iv)) return kCipherBadIvMaterial;

    CGcryCipher cipher(algorithm, GCRY_CIPHER_MODE_CBC);
    if (!cipher.ok()) return kCipherBadState;
    if (gcry_cipher_setkey(cipher.get(), key.data(), key.size()) != 0) return kCipherBadKeyInstance;
    if (gcry_cipher_setiv(cipher.get(), iv.data(), iv.size()) != 0) return kCipherBadIvMaterial;

    // Rounds down to whole blocks: 37 bytes give 37 - 5 = 32. The texts were checked first, so bad
    // ones are reported even when no block is left to process.
    const size_t whole = length - length % kCipherBlockSize;
    if (whole == 0) return 0;
    // libgcrypt works in place when no separate input is given.
    const void* source = in == out ? nullptr : in;
    // Only equal start addresses count as in place.
    const size_t sourceLength = in == out ? 0 : whole;
    const gcry_error_t err = direction == CipherDirection::kEncrypt
                                 ? gcry_cipher_encrypt(cipher.get(), out, whole, source, sourceLength)
                                 : gcry_cipher_decrypt(cipher.get(), out, whole, source, sourceLength);
    if (err != 0) return kCipherBadState;
    // Bits, not bytes: 32 bytes return 256.
    return static_cast<int64_t>(whole) * 8;
}

}  // namespace

int64_t AesCbc(CipherDirection direction, std::string_view keyText, std::string_view ivText, const uint8_t* in,
               size_t length, uint8_t* out) {
    return RunCbc(GCRY_CIPHER_AES128, direction, keyText, ivText, in, length, out);
}

int64_t TwofishCbc(CipherDirection direction, std::string_view keyText, std::string_view ivText, const uint8_t* in,
                   size_t length, uint8_t* out) {
    // Refused before the texts are parsed, so this error comes ahead of a bad key or IV; a length
    // of 0 passes.
    if (length % kCipherBlockSize != 0) return kCipherBadInputLength;
    return RunCbc(GCRY_CIPHER_TWOFISH128, direction, keyText, ivText, in, length, out);
}

}  // namespace qk::crypto
