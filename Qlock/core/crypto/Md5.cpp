/*
 * Hashes a buffer in one pass through a libgcrypt digest handle that lives for a single call; a
 * handle that cannot be opened throws.
 */
#include "crypto/Md5.h"

#include <cstring>
#include <stdexcept>

#include "crypto/GcryHandles.h"
#include "crypto/GcryptRuntime.h"

namespace qk::crypto {

SecureBuffer Md5Digest(const void* data, size_t length) {
    EnsureGcrypt();
    CGcryDigest md(GCRY_MD_MD5);
    if (!md.ok()) throw std::runtime_error("MD5 is not available");
    gcry_md_write(md.get(), data, length);
    const unsigned char* digest = gcry_md_read(md.get(), GCRY_MD_MD5);
    return SecureBuffer(digest, kMd5DigestSize);
}

}  // namespace qk::crypto
