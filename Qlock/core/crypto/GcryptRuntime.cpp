#include "crypto/GcryptRuntime.h"

#include <gcrypt.h>

#include <mutex>
#include <stdexcept>

namespace qk::crypto {

namespace {
// Key texts, digests and cipher key schedules of a few ciphers at a time; the
// pool grows on demand (libgcrypt's auto-expanding secure memory).
constexpr size_t kSecureMemoryBytes = 64 * 1024;
}  // namespace

void EnsureGcrypt() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!gcry_check_version(GCRYPT_VERSION)) throw std::runtime_error("libgcrypt is older than " GCRYPT_VERSION);
        gcry_control(GCRYCTL_SUSPEND_SECMEM_WARN);
        const bool locked = gcry_control(GCRYCTL_INIT_SECMEM, kSecureMemoryBytes, 0) == 0;
        gcry_control(GCRYCTL_AUTO_EXPAND_SECMEM, kSecureMemoryBytes, 0);
        // A process that may not lock memory (RLIMIT_MEMLOCK) gets ordinary
        // memory, still wiped on release; libgcrypt's warning about it on
        // standard error would only disturb the user.
        if (!locked) gcry_control(GCRYCTL_DISABLE_SECMEM_WARN);
        gcry_control(GCRYCTL_RESUME_SECMEM_WARN);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    });
}

}  // namespace qk::crypto
