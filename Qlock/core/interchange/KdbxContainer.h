#pragma once
// The container of a KeePass 2 database file (KDBX 3.1 and 4.x): its header,
// the key derivation (AES-KDF, Argon2d, Argon2id), the outer cipher (AES-256,
// ChaCha20, Twofish), the block stream with its hashes or HMACs, gzip and, in
// version 4, the inner header. What comes out is the XML document and the key
// of the stream that protects its secret values. Everything goes through
// libgcrypt and zlib; plain bytes stay in wiping buffers.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/error_result.h"
#include "common/secure_buffer.h"

namespace qk::interchange {

enum class KdbxResult {
    kOk,
    kNotKdbx,      // not a KeePass 2 file, or truncated
    kUnsupported,  // a version, cipher or key derivation this reader does not know
    kTooCostly,    // the file demands more work or memory than the limits allow
    kWrongKey,     // the master password or key file does not open it
    kDamaged,      // the key is right but the contents fail their checks
};

// Bounds on what a hostile file may demand, checked before anything is
// allocated or derived.
struct CKdbxLimits {
    uint64_t maxFileBytes = 256ull << 20;
    uint64_t maxXmlBytes = 512ull << 20;
    uint64_t maxAesRounds = 1'000'000'000ull;
    uint64_t maxArgonMemoryBytes = 2ull << 30;
    uint64_t maxArgonIterations = 1000;
    uint32_t maxArgonLanes = 64;
    uint32_t maxHeaderFieldBytes = 1u << 20;
};

struct CKdbxContents {
    uint32_t majorVersion = 0;
    SecureBuffer xml;
    uint32_t innerStreamId = 0;  // 2 Salsa20, 3 ChaCha20
    SecureBuffer innerStreamKey;
    uint32_t attachments = 0;  // binaries of the version 4 inner header
};

// The composite key: SHA-256 over the SHA-256 of the password (when given)
// followed by the key file's key (when given).
SecureBuffer KdbxCompositeKey(const SecureBuffer* password, const SecureBuffer* keyFileKey);

// Whether the bytes start like a KeePass 2 file.
bool LooksLikeKdbx(const uint8_t* data, size_t size);

// A failure's code is its KdbxResult (KdbxCode), its text names what failed
// for the user (never a secret).
Result<void> OpenKdbx(const uint8_t* data, size_t size, const SecureBuffer& compositeKey, const CKdbxLimits& limits,
                      CKdbxContents& contents);
inline KdbxResult KdbxCode(const Result<void>& result) { return static_cast<KdbxResult>(result.Code()); }

}  // namespace qk::interchange
