/*
 * Writes and reads the binary header of a hardened file. Reading goes in two steps because the
 * second group has a variable size: ReadCostFields checks the fixed 16 bytes and yields the salt
 * length, which gives the size of the group that ReadTailFields then takes apart. Neither reader
 * gets a buffer size, so the caller must supply enough bytes. Field order and widths must agree
 * between the writer and both readers.
 */
#include "envelope/HardenedFormat.h"

#include <algorithm>

#include "common/little_endian.h"
#include "common/resource_strings.h"
#include "crypto/AesGcm.h"
#include "crypto/Sha256.h"
#include "envelope/StorageIds.h"
#include "rsc/string_ids.h"

namespace qk::storage {

namespace {

uint16_t GetLe16(const uint8_t* in) { return uint16_t(in[0] | in[1] << 8); }

}  // namespace

std::string HardenedFileHeader() { return LoadString(ids::kHardenedFileHeader) + '\x1A'; }

// Lanes are bounded before they are multiplied, so 8 * lanes is at most 128 and cannot overflow.
// With 4 lanes the memory must be at least 32 KiB.
bool CostWithinLimits(const crypto::Argon2Cost& cost) {
    // Argon2 itself needs at least 8 KiB per lane.
    return cost.lanes >= 1 && cost.lanes <= kMaxKdfLanes && cost.passes >= 1 && cost.passes <= kMaxKdfPasses &&
           cost.memoryKiB >= 8 * cost.lanes && cost.memoryKiB <= kMaxKdfMemoryKiB;
}

std::vector<uint8_t> WriteHardenedHeader(const CHardenedHeader& header) {
    const std::string text = HardenedFileHeader();
    std::vector<uint8_t> out;
    out.reserve(4 + text.size() + kCostFieldsSize + TailFieldsSize(header.salt.size()));
    AppendLe32(out, uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(kKdfArgon2id);
    out.push_back(header.flags);
    // Low byte first, as GetLe16 reads it: a 32-byte salt is stored as 0x20 0x00.
    out.push_back(uint8_t(header.salt.size()));
    out.push_back(uint8_t(header.salt.size() >> 8));
    AppendLe32(out, header.cost.memoryKiB);
    AppendLe32(out, header.cost.passes);
    AppendLe32(out, header.cost.lanes);
    out.insert(out.end(), header.salt.begin(), header.salt.end());
    out.insert(out.end(), header.nonce.begin(), header.nonce.end());
    out.insert(out.end(), header.keyCheck.begin(), header.keyCheck.end());
    AppendLe32(out, header.compressedLength);
    AppendLe32(out, header.plainLength);
    // The digest covers all bytes so far, the length field included, so it has to be appended
    // last.
    const SecureBuffer digest = crypto::Sha256(out.data(), out.size());
    out.insert(out.end(), digest.data(), digest.data() + digest.size());
    return out;
}

bool ReadCostFields(const uint8_t* fields, CHardenedHeader& header, size_t& saltLength) {
    // An unknown flag bit refuses the file instead of being ignored.
    if (fields[0] != kKdfArgon2id || (fields[1] & ~kFlagDefaultPassphrase) != 0) return false;
    header.flags = fields[1];
    saltLength = GetLe16(fields + 2);
    header.cost = {GetLe32(fields + 4), GetLe32(fields + 8), GetLe32(fields + 12)};
    return saltLength >= kMinSaltSize && saltLength <= kMaxSaltSize && CostWithinLimits(header.cost);
}

// Takes a salt length that ReadCostFields has accepted. With a 32-byte salt the group is 32 + 12 +
// 32 + 8 + 32 = 116 bytes; the last 32, the digest, are not examined here.
bool ReadTailFields(const uint8_t* fields, size_t saltLength, CHardenedHeader& header) {
    const uint8_t* p = fields;
    header.salt.assign(p, p + saltLength);
    p += saltLength;
    header.nonce.assign(p, p + crypto::kGcmNonceSize);
    p += crypto::kGcmNonceSize;
    header.keyCheck.assign(p, p + kKeyCheckSize);
    p += kKeyCheckSize;
    header.compressedLength = GetLe32(p);
    header.plainLength = GetLe32(p + 4);
    return header.compressedLength <= kMaxPaddedLength && header.plainLength <= kMaxPlainLength;
}

}  // namespace qk::storage
