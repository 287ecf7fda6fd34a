#pragma once
// Unpredictable filler bytes from libgcrypt's nonce generator (cheap, and it
// leaves the C library's rand() sequence to its other users).

#include <cstddef>

namespace qk::crypto {

void FillNonceBytes(void* out, size_t length);

}  // namespace qk::crypto
