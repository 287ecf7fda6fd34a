#include "envelope/HardenedKey.h"

#include "crypto/Sha256.h"

namespace qk::storage {

namespace {

constexpr size_t kDerivedSize = 32;
// Each key is an HMAC of the derived bytes under its own label, so the stored
// check says nothing about the file key.
constexpr std::string_view kFileKeyLabel = "Quillock file key";
constexpr std::string_view kKeyCheckLabel = "Quillock key check";

}  // namespace

bool DeriveHardenedKey(std::string_view passphrase, const std::vector<uint8_t>& salt, const crypto::Argon2Cost& cost,
                       bool defaultPassphrase, CHardenedKey& key) {
    crypto::Argon2Input input;
    input.password = passphrase.data();
    input.passwordLength = passphrase.size();
    input.salt = salt.data();
    input.saltLength = salt.size();
    SecureBuffer derived;
    if (!crypto::Argon2id(input, cost, kDerivedSize, derived)) return false;
    key.cost = cost;
    key.salt = salt;
    key.defaultPassphrase = defaultPassphrase;
    key.fileKey = crypto::HmacSha256(derived, kFileKeyLabel);
    key.keyCheck = crypto::HmacSha256(derived, kKeyCheckLabel);
    return true;
}

}  // namespace qk::storage
