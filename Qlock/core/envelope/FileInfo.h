#pragma once
// What the start of a database file says about it without a password: its
// format, the cost of its key derivation and its lengths. Nothing secret.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "crypto/Argon2id.h"

namespace qk::storage {

struct CFileInfo {
    enum class Format { kClassic, kHardened, kOldFormat };
    Format format = Format::kClassic;
    uint32_t compressedLength = 0;  // C
    uint32_t plainLength = 0;       // L
    uint32_t paddedLength = 0;      // classic: P
    // Hardened only.
    crypto::Argon2Cost cost;
    size_t saltLength = 0;
    bool defaultPassphrase = false;
};

// Enough of a file's first bytes for DescribeFile.
constexpr size_t kFileInfoBytes = 512;

// Nullopt when the bytes are not the start of a database file of ours.
std::optional<CFileInfo> DescribeFile(const std::vector<uint8_t>& firstBytes);

}  // namespace qk::storage
