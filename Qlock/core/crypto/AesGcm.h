#pragma once
// AES-256-GCM (libgcrypt) in place, with a 96-bit nonce and a 128-bit tag.

#include <cstddef>
#include <cstdint>

namespace qk::crypto {

constexpr size_t kGcmKeySize = 32;
constexpr size_t kGcmNonceSize = 12;
constexpr size_t kGcmTagSize = 16;

// Encrypts `length` bytes in place and writes the tag over `aad` and them.
bool AesGcmSeal(const uint8_t* key, const uint8_t* nonce, const uint8_t* aad, size_t aadLength, uint8_t* data,
                size_t length, uint8_t* tag);

enum class GcmOpen { kOpened, kTagMismatch, kFailed };

// Decrypts in place and checks the tag. On a mismatch the buffer holds
// unauthenticated bytes that the caller must wipe and not use.
GcmOpen AesGcmOpen(const uint8_t* key, const uint8_t* nonce, const uint8_t* aad, size_t aadLength, uint8_t* data,
                   size_t length, const uint8_t* tag);

}  // namespace qk::crypto
