#pragma once
// Argon2id (RFC 9106) through libgcrypt's KDF interface, with the lanes
// computed on threads of their own.

#include <cstddef>
#include <cstdint>

#include "common/secure_buffer.h"

namespace qk::crypto {

struct Argon2Cost {
    uint32_t memoryKiB = 0;
    uint32_t passes = 0;
    uint32_t lanes = 0;
    bool operator==(const Argon2Cost&) const = default;
};

struct Argon2Input {
    const void* password = nullptr;
    size_t passwordLength = 0;
    const uint8_t* salt = nullptr;
    size_t saltLength = 0;
    // Optional secret key and associated data of the RFC's interface.
    const void* secret = nullptr;
    size_t secretLength = 0;
    const void* associated = nullptr;
    size_t associatedLength = 0;
};

enum class Argon2Type { kArgon2d, kArgon2id };

// Derives `tagLength` bytes into `tag`. False when libgcrypt refuses the
// parameters or cannot get the memory.
bool Argon2(Argon2Type type, const Argon2Input& input, const Argon2Cost& cost, size_t tagLength, SecureBuffer& tag);
inline bool Argon2id(const Argon2Input& input, const Argon2Cost& cost, size_t tagLength, SecureBuffer& tag) {
    return Argon2(Argon2Type::kArgon2id, input, cost, tagLength, tag);
}

}  // namespace qk::crypto
