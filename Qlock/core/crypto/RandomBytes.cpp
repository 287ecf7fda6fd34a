/*
 * Fills a caller's buffer from libgcrypt's nonce generator, initialising the library first.
 */
#include "crypto/RandomBytes.h"

#include <gcrypt.h>

#include "crypto/GcryptRuntime.h"

namespace qk::crypto {

void FillNonceBytes(void* out, size_t length) {
    EnsureGcrypt();
    if (length) gcry_create_nonce(out, length);
}

}  // namespace qk::crypto
