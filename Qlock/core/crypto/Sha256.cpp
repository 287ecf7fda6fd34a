/*
 * Computes plain and keyed SHA-256 digests, initialising libgcrypt before either; the keyed one
 * runs through a handle that is closed on every way out, the throw included.
 */
#include "crypto/Sha256.h"

#include <gcrypt.h>

#include <stdexcept>

#include "crypto/GcryptRuntime.h"

namespace qk::crypto {

namespace {

class CMac {
public:
    CMac() {
        // HMAC mode must be chosen at opening; a null handle marks failure for the caller to
        // check.
        if (gcry_md_open(&m_handle, GCRY_MD_SHA256, GCRY_MD_FLAG_SECURE | GCRY_MD_FLAG_HMAC) != 0) m_handle = nullptr;
    }
    ~CMac() {
        if (m_handle) gcry_md_close(m_handle);
    }
    CMac(const CMac&) = delete;
    CMac& operator=(const CMac&) = delete;
    gcry_md_hd_t get() const { return m_handle; }

private:
    gcry_md_hd_t m_handle = nullptr;
};

}  // namespace

SecureBuffer Sha256(const void* data, size_t length) {
    EnsureGcrypt();
    SecureBuffer digest(kSha256Size);
    gcry_md_hash_buffer(GCRY_MD_SHA256, digest.data(), data, length);
    return digest;
}

SecureBuffer HmacSha256(const SecureBuffer& key, std::string_view message) {
    EnsureGcrypt();
    CMac mac;
    // The key has to be set before the first message byte is written.
    if (!mac.get() || gcry_md_setkey(mac.get(), key.data(), key.size()) != 0)
        throw std::runtime_error("HMAC-SHA-256 is not available");
    gcry_md_write(mac.get(), message.data(), message.size());
    // gcry_md_read finalises the HMAC and returns memory owned by the handle, so the result is
    // built before mac closes.
    return SecureBuffer(gcry_md_read(mac.get(), GCRY_MD_SHA256), kSha256Size);
}

}  // namespace qk::crypto
