#pragma once
// The key of a hardened file: one Argon2id derivation from the passphrase and
// the file's salt gives two keys, the file key (AES-256-GCM) and the key check
// stored in the file, which tells a wrong password from damaged contents
// without revealing anything about the file key.

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/secure_buffer.h"
#include "crypto/Argon2id.h"

namespace qk::storage {

struct CHardenedKey {
    crypto::Argon2Cost cost;
    std::vector<uint8_t> salt;
    bool defaultPassphrase = false;  // derived from the default passphrase
    SecureBuffer fileKey;            // 32 bytes
    SecureBuffer keyCheck;           // 32 bytes
};

// False when the derivation fails (the parameters or the memory).
bool DeriveHardenedKey(std::string_view passphrase, const std::vector<uint8_t>& salt, const crypto::Argon2Cost& cost,
                       bool defaultPassphrase, CHardenedKey& key);

}  // namespace qk::storage
