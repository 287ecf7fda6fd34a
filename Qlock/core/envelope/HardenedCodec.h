#pragma once
// Sealing and opening the contents of a hardened database file
// (envelope/HardenedFormat.h) under a derived key.

#include <cstdint>
#include <vector>

#include "common/secure_buffer.h"
#include "envelope/HardenedFormat.h"
#include "envelope/HardenedKey.h"
#include "envelope/StorageUi.h"

namespace qk::storage {

// The whole file for `stream`: compressed, encrypted under `key` with a fresh
// nonce, header and tag. Internal errors: 1528 (compression), 1555 (encryption).
std::vector<uint8_t> SealHardened(const CHardenedKey& key, IStorageUi& ui, const uint8_t* stream, uint32_t length);

// The file size SealHardened would give, without encrypting anything.
uint32_t HardenedImageSize(IStorageUi& ui, const uint8_t* stream, uint32_t length, size_t saltLength);

// Whether `key` is the key of this file (its check value matches).
bool KeyMatches(const CHardenedKey& key, const CHardenedHeader& header);

// Decrypts C bytes of `sealed` (ciphertext followed by the 16-byte tag) in
// place and inflates them. Throws an Error 1284 when the tag or the
// inflation fails; `associated` is the header as read.
SecureBuffer OpenHardened(const CHardenedKey& key, const CHardenedHeader& header,
                          const std::vector<uint8_t>& associated, SecureBuffer& sealed);

}  // namespace qk::storage
