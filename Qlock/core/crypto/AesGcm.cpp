/*
 * Encrypts or decrypts one buffer in place, with a new cipher context for each call that its
 * wrapper closes on return. Both directions share Start, which sets the key, the nonce and the
 * associated data in that order before any data is processed. Sealing then reads the tag out, and
 * opening checks it.
 */
#include "crypto/AesGcm.h"

#include "crypto/GcryHandles.h"
#include "crypto/GcryptRuntime.h"

namespace qk::crypto {

namespace {

bool Start(CGcryCipher& cipher, const uint8_t* key, const uint8_t* nonce, const uint8_t* aad, size_t aadLength) {
    return cipher.ok() && gcry_cipher_setkey(cipher.get(), key, kGcmKeySize) == 0 &&
           gcry_cipher_setiv(cipher.get(), nonce, kGcmNonceSize) == 0 &&
           gcry_cipher_authenticate(cipher.get(), aad, aadLength) == 0;
}

}  // namespace

bool AesGcmSeal(const uint8_t* key, const uint8_t* nonce, const uint8_t* aad, size_t aadLength, uint8_t* data,
                size_t length, uint8_t* tag) {
    EnsureGcrypt();
    CGcryCipher cipher(GCRY_CIPHER_AES256, GCRY_CIPHER_MODE_GCM);
    if (!Start(cipher, key, nonce, aad, aadLength)) return false;
    // Announces that the next call carries the last data, as the whole buffer goes through at
    // once.
    gcry_cipher_final(cipher.get());
    return gcry_cipher_encrypt(cipher.get(), data, length, nullptr, 0) == 0 &&
           gcry_cipher_gettag(cipher.get(), tag, kGcmTagSize) == 0;
}

GcmOpen AesGcmOpen(const uint8_t* key, const uint8_t* nonce, const uint8_t* aad, size_t aadLength, uint8_t* data,
                   size_t length, const uint8_t* tag) {
    EnsureGcrypt();
    CGcryCipher cipher(GCRY_CIPHER_AES256, GCRY_CIPHER_MODE_GCM);
    if (!Start(cipher, key, nonce, aad, aadLength)) return GcmOpen::kFailed;
    gcry_cipher_final(cipher.get());
    if (gcry_cipher_decrypt(cipher.get(), data, length, nullptr, 0) != 0) return GcmOpen::kFailed;
    // The tag can be checked only after decryption, so the buffer is already changed when a
    // mismatch shows.
    return gcry_cipher_checktag(cipher.get(), tag, kGcmTagSize) == 0 ? GcmOpen::kOpened : GcmOpen::kTagMismatch;
}

}  // namespace qk::crypto
