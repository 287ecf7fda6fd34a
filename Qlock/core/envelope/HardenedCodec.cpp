/*
 * Turns a database stream into a complete hardened file image and back. Sealing compresses the
 * stream, fills in the header, then encrypts in place with the header bytes as associated data, so
 * every header field must be final before encryption. Opening runs the reverse: the tag is
 * verified first and only then is the result inflated. KeyMatches needs no decryption, since it
 * compares only header fields with the key.
 */
#include "envelope/HardenedCodec.h"

#include "common/error_result.h"
#include "common/result_codes.h"
#include "crypto/AesGcm.h"
#include "crypto/RandomBytes.h"
#include "envelope/EnvelopeCodec.h"
#include "envelope/InternalError.h"
#include "envelope/StorageIds.h"

namespace qk::storage {

namespace {

// The leading 4 bytes are the length field of the header text. GCM ciphertext is as long as its
// input, so the compressed size counts once, plus the tag.
uint32_t ImageSize(size_t compressed, size_t saltLength) {
    return uint32_t(4 + HardenedFileHeader().size() + kCostFieldsSize + TailFieldsSize(saltLength) + compressed +
                    crypto::kGcmTagSize);
}

}  // namespace

std::vector<uint8_t> SealHardened(const CHardenedKey& key, IStorageUi& ui, const uint8_t* stream, uint32_t length) {
    size_t compressed = 0;
    SecureBuffer work = CompressStream(ui, stream, length, compressed);

    CHardenedHeader header;
    header.flags = key.defaultPassphrase ? kFlagDefaultPassphrase : 0;
    header.cost = key.cost;
    header.salt = key.salt;
    // A nonce must never repeat under one key; 96 random bits per save make
    // that a practical certainty.
    header.nonce.resize(crypto::kGcmNonceSize);
    crypto::FillNonceBytes(header.nonce.data(), header.nonce.size());
    header.keyCheck.assign(key.keyCheck.data(), key.keyCheck.data() + key.keyCheck.size());
    // GCM adds no padding, so the ciphertext length is already known here, before the header is
    // written and bound to the tag.
    header.compressedLength = uint32_t(compressed);
    header.plainLength = length;

    std::vector<uint8_t> image = WriteHardenedHeader(header);
    const size_t headerSize = image.size();
    uint8_t tag[crypto::kGcmTagSize];
    if (!crypto::AesGcmSeal(key.fileKey.data(), header.nonce.data(), image.data(), headerSize, work.data(), compressed,
                            tag))
        RaiseInternalError(ui, kLocSaveEncrypt);
    image.reserve(headerSize + compressed + sizeof tag);
    image.insert(image.end(), work.data(), work.data() + compressed);
    image.insert(image.end(), tag, tag + sizeof tag);
    return image;
}

uint32_t HardenedImageSize(IStorageUi& ui, const uint8_t* stream, uint32_t length, size_t saltLength) {
    size_t compressed = 0;
    // The size depends on how well the data compresses, so the stream really is compressed and the
    // result dropped.
    CompressStream(ui, stream, length, compressed);
    return ImageSize(compressed, saltLength);
}

bool KeyMatches(const CHardenedKey& key, const CHardenedHeader& header) {
    // The check value depends on salt and cost too, so a key derived with others cannot belong to
    // this file.
    if (key.salt != header.salt || !(key.cost == header.cost)) return false;
    const SecureBuffer stored(header.keyCheck.data(), header.keyCheck.size());
    return stored == key.keyCheck;
}

SecureBuffer OpenHardened(const CHardenedKey& key, const CHardenedHeader& header,
                          const std::vector<uint8_t>& associated, SecureBuffer& sealed) {
    const size_t length = header.compressedLength;
    // `sealed` must hold at least `length` bytes plus the tag, which is read from right behind the
    // ciphertext.
    const crypto::GcmOpen opened = crypto::AesGcmOpen(key.fileKey.data(), header.nonce.data(), associated.data(),
                                                      associated.size(), sealed.data(), length, sealed.data() + length);
    if (opened != crypto::GcmOpen::kOpened) {
        sealed.clear();
        throw Error(kFileDamaged);
    }
    SecureBuffer plain;
    if (!InflateExactly(sealed.data(), length, header.plainLength, plain)) throw Error(kFileDamaged);
    return plain;
}

}  // namespace qk::storage
