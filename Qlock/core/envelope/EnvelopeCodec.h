#pragma once
// The encrypted block of a database file: the database stream compressed
// with zlib, padded with filler to a multiple of 16 bytes, closed by a check
// word that makes its u32 word sum zero, and encrypted with AES-128-CBC.
//
//   file = u32 H, header text (H bytes), u32 P, u32 C, u32 L, P encrypted bytes
//
// Both functions raise Error: with 1276 for a block that fails its
// checks, or 3010 after reporting an internal error through `ui`.

#include <cstdint>
#include <string>
#include <vector>

#include "common/secure_buffer.h"
#include "envelope/PwdCipher.h"
#include "envelope/StorageUi.h"

namespace qk::storage {

// String 1007 followed by 0x1A: the header text of every database file.
std::string DatabaseFileHeader();

struct CSealedBlock {
    std::vector<uint8_t> encrypted;  // P bytes
    uint32_t compressedLength = 0;   // C
    uint32_t plainLength = 0;        // L
};

// The stream compressed with zlib at level 6, in a buffer with 20 spare bytes
// after the `compressedLength` bytes. Internal error 1528 on failure.
SecureBuffer CompressStream(IStorageUi& ui, const uint8_t* stream, uint32_t length, size_t& compressedLength);

// Inflates to exactly `plainLength` bytes; false for zlib errors or another length.
bool InflateExactly(const uint8_t* compressed, size_t compressedLength, uint32_t plainLength, SecureBuffer& plain);

// Compresses (zlib level 6), pads, places the check word and encrypts under
// the key in force. Internal errors: 1528 (compression), 1555 (encryption).
CSealedBlock SealStream(CPwdCipher& cipher, IStorageUi& ui, const uint8_t* stream, uint32_t length);

// The whole file for a sealed block.
std::vector<uint8_t> FileImage(const CSealedBlock& block);
// 16 + H + P.
uint32_t FileImageSize(const CSealedBlock& block);

// Decrypts the P bytes of `block` in place, checks the word sum (1276) and
// inflates C bytes to exactly L (1276 for another length). Internal errors:
// 1412 (decryption), 1433 (inflation). The caller has checked C + 4 <= P.
SecureBuffer OpenBlock(CPwdCipher& cipher, IStorageUi& ui, SecureBuffer& block, uint32_t compressedLength,
                       uint32_t plainLength);

}  // namespace qk::storage
