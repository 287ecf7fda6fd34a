#pragma once
// SHA-256 and HMAC-SHA-256 (libgcrypt); results in wiping buffers, since
// they derive keys.

#include <cstddef>
#include <string_view>

#include "common/secure_buffer.h"

namespace qk::crypto {

constexpr size_t kSha256Size = 32;

SecureBuffer Sha256(const void* data, size_t length);
SecureBuffer HmacSha256(const SecureBuffer& key, std::string_view message);

}  // namespace qk::crypto
