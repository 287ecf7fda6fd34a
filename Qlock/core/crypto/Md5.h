#pragma once
// MD5 (RFC 1321) from libgcrypt. The digests derive keys, so they are handed
// out in wiping buffers.

#include <cstddef>

#include "common/secure_buffer.h"

namespace qk::crypto {

constexpr size_t kMd5DigestSize = 16;

// The 16-byte digest of `length` bytes at `data`.
SecureBuffer Md5Digest(const void* data, size_t length);

}  // namespace qk::crypto
