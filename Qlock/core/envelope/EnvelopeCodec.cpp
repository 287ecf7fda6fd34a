#include "envelope/EnvelopeCodec.h"

#include <zlib.h>

#include <cstring>

#include "common/little_endian.h"
#include "common/error_result.h"
#include "common/resource_strings.h"
#include "common/result_codes.h"
#include "crypto/RandomBytes.h"
#include "envelope/InternalError.h"
#include "envelope/StorageIds.h"
#include "envelope/WordSum.h"
#include "rsc/string_ids.h"

namespace qk::storage {

namespace {

constexpr int kCompressionLevel = 6;

}  // namespace

std::string DatabaseFileHeader() { return LoadString(ids::kDatabaseFileHeader) + '\x1A'; }

SecureBuffer CompressStream(IStorageUi& ui, const uint8_t* stream, uint32_t length, size_t& compressedLength) {
    // Room as the format has always offered it; 20 more bytes behind it for
    // the classic block's filler and check word (P is at most C + 19).
    const size_t room = size_t(length) / 100 + length + 12;
    SecureBuffer work(room + 20);
    uLongf compressed = room;
    if (compress2(work.data(), &compressed, stream, length, kCompressionLevel) != Z_OK)
        RaiseInternalError(ui, kLocSaveCompress);
    compressedLength = compressed;
    return work;
}

bool InflateExactly(const uint8_t* compressed, size_t compressedLength, uint32_t plainLength, SecureBuffer& plain) {
    // Inflated straight into a buffer of the stated size; a shorter result is refused.
    plain = SecureBuffer::ForOverwrite(plainLength ? plainLength : 1);
    uLongf inflated = plainLength;
    if (uncompress(plain.data(), &inflated, compressed, compressedLength) != Z_OK || inflated != plainLength)
        return false;
    plain.resize(plainLength);
    return true;
}

CSealedBlock SealStream(CPwdCipher& cipher, IStorageUi& ui, const uint8_t* stream, uint32_t length) {
    size_t compressed = 0;
    SecureBuffer work = CompressStream(ui, stream, length, compressed);

    // P: the largest multiple of 16 not above C + 19, i.e. the smallest one that holds C + 4.
    const uint32_t padded = static_cast<uint32_t>((compressed + 19) & ~size_t(15));
    crypto::FillNonceBytes(work.data() + compressed, padded - 4 - compressed);
    PlaceCheckWord(work.data(), padded);

    if (!cipher.Encrypt(work.data(), padded, CPwdCipher::kAes)) RaiseInternalError(ui, kLocSaveEncrypt);

    CSealedBlock block;
    block.encrypted.assign(work.data(), work.data() + padded);
    block.compressedLength = static_cast<uint32_t>(compressed);
    block.plainLength = length;
    return block;
}

uint32_t FileImageSize(const CSealedBlock& block) {
    return static_cast<uint32_t>(16 + DatabaseFileHeader().size() + block.encrypted.size());
}

std::vector<uint8_t> FileImage(const CSealedBlock& block) {
    const std::string header = DatabaseFileHeader();
    std::vector<uint8_t> image;
    image.reserve(FileImageSize(block));
    AppendLe32(image, static_cast<uint32_t>(header.size()));
    image.insert(image.end(), header.begin(), header.end());
    AppendLe32(image, static_cast<uint32_t>(block.encrypted.size()));
    AppendLe32(image, block.compressedLength);
    AppendLe32(image, block.plainLength);
    image.insert(image.end(), block.encrypted.begin(), block.encrypted.end());
    return image;
}

SecureBuffer OpenBlock(CPwdCipher& cipher, IStorageUi& ui, SecureBuffer& block, uint32_t compressedLength,
                       uint32_t plainLength) {
    if (!cipher.Decrypt(block.data(), block.size(), CPwdCipher::kAes)) RaiseInternalError(ui, kLocLoadDecrypt);
    // A wrong key and damaged contents look the same here.
    if (WordSum(block.data(), block.size()) != 0) throw Error(kWrongPasswordOrDamaged);

    // Inflated straight into a buffer of the stated size; a shorter result is refused below.
    SecureBuffer plain = SecureBuffer::ForOverwrite(plainLength ? plainLength : 1);
    uLongf inflated = plainLength;
    if (uncompress(plain.data(), &inflated, block.data(), compressedLength) != Z_OK)
        RaiseInternalError(ui, kLocLoadInflate);
    if (inflated != plainLength) throw Error(kWrongPasswordOrDamaged);
    plain.resize(plainLength);
    return plain;
}

}  // namespace qk::storage
