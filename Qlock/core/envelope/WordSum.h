#pragma once
// The word-sum check of encrypted blocks: the little-endian u32 words of a
// decrypted block add up to 0 modulo 2^32.

#include <cstddef>
#include <cstdint>

namespace qk::storage {

// Sum of the length / 4 whole little-endian u32 words at `data`.
uint32_t WordSum(const uint8_t* data, size_t length);

// Stores at `data + length - 4` the word that makes the sum of all
// length / 4 words zero (length a multiple of 4, at least 4).
void PlaceCheckWord(uint8_t* data, size_t length);

}  // namespace qk::storage
