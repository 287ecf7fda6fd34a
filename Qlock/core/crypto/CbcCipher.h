#pragma once
// AES-128 and Twofish-128 in CBC mode (libgcrypt), keyed through key texts.
//
// Every call sets the cipher up afresh from the key text and the IV text and
// releases it afterwards: no chaining state survives between calls. There is
// no padding: the caller pads to whole 16-byte blocks.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qk::crypto {

constexpr size_t kCipherBlockSize = 16;
constexpr size_t kCipherKeyTextLength = 32;  // 16 bytes as hexadecimal

enum class CipherDirection { kEncrypt, kDecrypt };

// Negative results of the CBC operations.
enum CipherError : int64_t {
    kCipherBadKeyInstance = -1,  // the key could not be set up for the direction
    kCipherBadKeyMaterial = -2,  // key text not 32 hexadecimal digits
    kCipherBadState = -3,        // the cipher or its mode is not available
    kCipherBadIvMaterial = -4,   // IV text not 32 hexadecimal digits
    kCipherBadInputLength = -5,  // Twofish: length not a multiple of 16
};

// AES-128-CBC over the whole blocks of `length` bytes from `in` to `out` (may
// be the same buffer). A trailing part shorter than a block is neither read
// nor written. Returns the number of bits processed (0 when length < 16), or
// a CipherError.
int64_t AesCbc(CipherDirection direction, std::string_view keyText, std::string_view ivText, const uint8_t* in,
               size_t length, uint8_t* out);

// Twofish-128-CBC; a length that is not a multiple of 16 is refused with
// kCipherBadInputLength. Otherwise as AesCbc.
int64_t TwofishCbc(CipherDirection direction, std::string_view keyText, std::string_view ivText, const uint8_t* in,
                   size_t length, uint8_t* out);

}  // namespace qk::crypto
