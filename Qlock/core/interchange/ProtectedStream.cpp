/*
 * Turns a stream id and key into a libgcrypt stream cipher and XORs secret values with its output.
 * Create hashes the key, sets key and nonce, and hands back an object only when each setup step
 * succeeded. Reveal then draws on that one cipher, whose position carries over from call to call,
 * so values must come in the order in which they were encrypted.
 */
#include "interchange/ProtectedStream.h"

#include <gcrypt.h>

#include "crypto/GcryHandles.h"
#include "crypto/GcryptRuntime.h"

namespace qk::interchange {

struct CProtectedStream::Handle {
    Handle(int algorithm) : cipher(algorithm, GCRY_CIPHER_MODE_STREAM) {}
    crypto::CGcryCipher cipher;
};

namespace {
constexpr uint8_t kSalsaIv[8] = {0xE8, 0x30, 0x09, 0x4B, 0x97, 0x20, 0x5D, 0x2A};
}  // namespace

std::unique_ptr<CProtectedStream> CProtectedStream::Create(uint32_t streamId, const SecureBuffer& key) {
    crypto::EnsureGcrypt();
    std::unique_ptr<Handle> handle;
    if (streamId == 2) {
        SecureBuffer hashed(32);
        gcry_md_hash_buffer(GCRY_MD_SHA256, hashed.data(), key.data(), key.size());
        handle = std::make_unique<Handle>(GCRY_CIPHER_SALSA20);
        if (!handle->cipher.ok() || gcry_cipher_setkey(handle->cipher.get(), hashed.data(), 32) != 0 ||
            gcry_cipher_setiv(handle->cipher.get(), kSalsaIv, sizeof kSalsaIv) != 0)
            return nullptr;
    } else if (streamId == 3) {
        // One SHA-512 supplies both parts: bytes 0 to 31 are the ChaCha20 key and bytes 32 to 43
        // its 12-byte nonce.
        SecureBuffer hashed(64);
        gcry_md_hash_buffer(GCRY_MD_SHA512, hashed.data(), key.data(), key.size());
        handle = std::make_unique<Handle>(GCRY_CIPHER_CHACHA20);
        if (!handle->cipher.ok() || gcry_cipher_setkey(handle->cipher.get(), hashed.data(), 32) != 0 ||
            gcry_cipher_setiv(handle->cipher.get(), hashed.data() + 32, 12) != 0)
            return nullptr;
    } else {
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<CProtectedStream>(new CProtectedStream(std::move(handle)));
}

CProtectedStream::CProtectedStream(std::unique_ptr<Handle> handle) : m_handle(std::move(handle)) {}
// Defaulted here, where Handle is a complete type, because the unique_ptr must be able to delete
// it.
CProtectedStream::~CProtectedStream() = default;

// A 5-byte value uses key-stream bytes 0 to 4 and the next value starts at byte 5, so skipping one
// garbles those after it. An empty value uses none. The null input tells libgcrypt to work in
// place.
void CProtectedStream::Reveal(SecureBuffer& value) {
    if (!value.empty()) gcry_cipher_decrypt(m_handle->cipher.get(), value.data(), value.size(), nullptr, 0);
}

}  // namespace qk::interchange
