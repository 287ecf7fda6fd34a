#pragma once
// Key texts: cipher keys and IVs written as hexadecimal characters, two per
// byte, first pair = first byte (upper or lower case accepted when read).

#include <cstddef>
#include <string_view>

#include "common/secure_buffer.h"

namespace qk::crypto {

// Reads `text` into `bytes`. False (and `bytes` cleared) when the text has a
// character that is not a hexadecimal digit or is not exactly 2 * expectedBytes long.
bool ParseKeyText(std::string_view text, size_t expectedBytes, SecureBuffer& bytes);

// The bytes printed with "%02x" each (lower case, no separators).
SecureBuffer MakeKeyText(const uint8_t* bytes, size_t length);
inline SecureBuffer MakeKeyText(const SecureBuffer& bytes) { return MakeKeyText(bytes.data(), bytes.size()); }

}  // namespace qk::crypto
