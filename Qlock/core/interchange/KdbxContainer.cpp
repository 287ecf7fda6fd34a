/*
 * Opens a KeePass 2 container of major version 3 or 4 and hands out its XML with the inner
 * stream's id and key. OpenKdbx reads the header, bounds the cost of the key derivation, derives
 * the keys and then checks, decrypts and unpacks the payload. The order of the last steps depends
 * on the version: version 4 verifies each block's HMAC before decrypting, version 3 decrypts first
 * and then checks the start bytes and block hashes. The helpers report failure by throwing through
 * Fail, and OpenKdbx turns that exception into its Result. KdbxCompositeKey makes the key that
 * OpenKdbx expects.
 */
#include "interchange/KdbxContainer.h"

#include <gcrypt.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "common/error_result.h"
#include "crypto/Argon2id.h"
#include "crypto/GcryHandles.h"
#include "crypto/GcryptRuntime.h"

namespace qk::interchange {

namespace {

// These are the values as read by Le32, so the file itself begins with the bytes 03 D9 A2 9A 67 FB
// 4B B5.
constexpr uint32_t kSignature1 = 0x9AA2D903;
constexpr uint32_t kSignature2 = 0xB54BFB67;

using Uuid = std::array<uint8_t, 16>;
constexpr Uuid kCipherAes256 = {0x31, 0xc1, 0xf2, 0xe6, 0xbf, 0x71, 0x43, 0x50,
                                0xbe, 0x58, 0x05, 0x21, 0x6a, 0xfc, 0x5a, 0xff};
constexpr Uuid kCipherChaCha20 = {0xd6, 0x03, 0x8a, 0x2b, 0x8b, 0x6f, 0x4c, 0xb5,
                                  0xa5, 0x24, 0x33, 0x9a, 0x31, 0xdb, 0xb5, 0x9a};
constexpr Uuid kCipherTwofish = {0xad, 0x68, 0xf2, 0x9f, 0x57, 0x6f, 0x4b, 0xb9,
                                 0xa3, 0x6a, 0xd4, 0x7a, 0xf9, 0x65, 0x34, 0x6c};
constexpr Uuid kKdfAes = {0xc9, 0xd9, 0xf3, 0x9a, 0x62, 0x8a, 0x44, 0x60,
                          0xbf, 0x74, 0x0d, 0x08, 0xc1, 0x8a, 0x4f, 0xea};
constexpr Uuid kKdfArgon2d = {0xef, 0x63, 0x6d, 0xdf, 0x8c, 0x29, 0x44, 0x4b,
                              0x91, 0xf7, 0xa9, 0xa4, 0x03, 0xe3, 0x0a, 0x0c};
constexpr Uuid kKdfArgon2id = {0x9e, 0x29, 0x8b, 0x19, 0x56, 0xdb, 0x47, 0x73,
                               0xb2, 0x3d, 0xfc, 0x3e, 0xc6, 0xf0, 0xa1, 0xe6};

// Leaves every level of parsing at once; the code after a failed check is never reached, so
// callers need no else branch. OpenKdbx catches this Error type alone, and another exception, such
// as one for lack of memory, passes through it.
[[noreturn]] void Fail(KdbxResult result, std::string detail) {
    throw Error(static_cast<int32_t>(result), std::move(detail));
}

// The lowest byte comes first: 78 56 34 12 gives 0x12345678. Each byte is widened to unsigned
// before the shift, because a top byte of 0x80 or more would not fit a signed int when shifted by
// 24.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t Le64(const uint8_t* p) { return uint64_t(Le32(p)) | uint64_t(Le32(p + 4)) << 32; }
void PutLe64(uint8_t* out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out[i] = uint8_t(v >> (8 * i));
}

// Reads forward through bytes that may end at any point.
class CCursor {
public:
    CCursor(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    // The request is compared with what is left, not added to the position, since a huge length
    // from the file could make that sum wrap. With 10 bytes and the position at 8, Take(2)
    // succeeds and Take(3) fails. The pointer returned leads into the caller's bytes and is valid
    // as long as they are.
    const uint8_t* Take(size_t n) {
        if (n > m_size - m_at) Fail(KdbxResult::kNotKdbx, "the file ends early");
        const uint8_t* p = m_data + m_at;
        m_at += n;
        return p;
    }
    uint8_t U8() { return *Take(1); }
    uint16_t U16() {
        const uint8_t* p = Take(2);
        return uint16_t(p[0] | p[1] << 8);
    }
    uint32_t U32() { return Le32(Take(4)); }
    size_t Offset() const { return m_at; }
    size_t Left() const { return m_size - m_at; }

private:
    const uint8_t* m_data;
    size_t m_size;
    // Never goes beyond m_size, which keeps the subtractions in Take and Left from wrapping.
    size_t m_at = 0;
};

// Hashes the parts one after another, as if they were one joined run of bytes, so a key need not
// be copied together with its neighbours first.
SecureBuffer Digest(int algorithm, std::initializer_list<std::pair<const uint8_t*, size_t>> parts) {
    crypto::CGcryDigest md(algorithm);
    if (!md.ok()) Fail(KdbxResult::kUnsupported, "a digest is not available");
    for (const auto& [p, n] : parts) gcry_md_write(md.get(), p, n);
    return SecureBuffer(gcry_md_read(md.get(), algorithm), gcry_md_get_algo_dlen(algorithm));
}

SecureBuffer HmacSha256(const SecureBuffer& key, std::initializer_list<std::pair<const uint8_t*, size_t>> parts) {
    gcry_md_hd_t hd = nullptr;
    if (gcry_md_open(&hd, GCRY_MD_SHA256, GCRY_MD_FLAG_HMAC | GCRY_MD_FLAG_SECURE) != 0)
        Fail(KdbxResult::kUnsupported, "HMAC-SHA-256 is not available");
    gcry_md_setkey(hd, key.data(), key.size());
    for (const auto& [p, n] : parts) gcry_md_write(hd, p, n);
    // The MAC must be taken before gcry_md_close, which releases the memory that gcry_md_read
    // points into.
    SecureBuffer mac(gcry_md_read(hd, GCRY_MD_SHA256), 32);
    gcry_md_close(hd);
    return mac;
}

// The parameters of the key derivation.
struct CKdf {
    // Stays zero when the header names no key derivation; CheckCost then refuses it as unknown.
    Uuid uuid{};
    std::vector<uint8_t> seed;  // AES-KDF seed or Argon2 salt
    uint64_t rounds = 0;        // AES-KDF
    uint64_t iterations = 0;    // Argon2
    uint64_t memory = 0;        // Argon2, bytes
    uint32_t lanes = 0;
    // Used when the parameters give no version.
    uint32_t version = 0x13;
};

struct CHeader {
    uint32_t major = 0;
    Uuid cipher{};
    // Tells a header without a cipher field from one that names a cipher this code does not know:
    // the first is incomplete, the second is refused by Decrypt.
    bool cipherSet = false;
    uint32_t compression = 0;
    std::vector<uint8_t> masterSeed, iv, streamStart;
    SecureBuffer protectedStreamKey;
    uint32_t innerStreamId = 0;
    CKdf kdf;
    // Version 4's header hash and header HMAC cover exactly the bytes from the file's start up to
    // here.
    size_t end = 0;  // bytes of the header
};

Uuid ToUuid(const uint8_t* p, size_t n) {
    if (n != 16) Fail(KdbxResult::kNotKdbx, "a header field has the wrong size");
    Uuid u;
    std::memcpy(u.data(), p, 16);
    return u;
}

// KDBX 4's typed dictionary of the key derivation's parameters.
void ReadKdfParameters(const uint8_t* data, size_t size, CKdf& kdf) {
    CCursor in(data, size);
    // The upper byte alone decides, so 0x0100 and 0x0101 are both accepted and 0x0200 is not.
    if ((in.U16() & 0xFF00) != 0x0100) Fail(KdbxResult::kUnsupported, "unknown key derivation parameter format");
    for (;;) {
        const uint8_t type = in.U8();
        if (type == 0) break;
        const uint32_t nameLength = in.U32();
        const std::string name(reinterpret_cast<const char*>(in.Take(nameLength)), nameLength);
        const uint32_t valueLength = in.U32();
        const uint8_t* value = in.Take(valueLength);
        // The stored length must match the width exactly, or Le32 and Le64 could read beyond the
        // value.
        auto number = [&](size_t width) -> uint64_t {
            if (valueLength != width) Fail(KdbxResult::kNotKdbx, "a key derivation parameter has the wrong size");
            return width == 4 ? Le32(value) : Le64(value);
        };
        // Unknown names are skipped. A cost of an unexpected type is skipped as well and keeps its
        // 0, which CheckCost refuses for the derivation that needs it.
        if (name == "$UUID")
            kdf.uuid = ToUuid(value, valueLength);
        else if (name == "S")
            kdf.seed.assign(value, value + valueLength);
        else if (name == "R" && type == 0x05)
            kdf.rounds = number(8);
        else if (name == "I" && type == 0x05)
            kdf.iterations = number(8);
        else if (name == "M" && type == 0x05)
            kdf.memory = number(8);
        else if (name == "P" && type == 0x04)
            kdf.lanes = uint32_t(number(4));
        else if (name == "V" && type == 0x04)
            kdf.version = uint32_t(number(4));
        else if ((name == "K" || name == "A") && valueLength)
            Fail(KdbxResult::kUnsupported, "Argon2 with a secret key");
    }
}

CHeader ReadHeader(CCursor& in, const CKdbxLimits& limits) {
    CHeader h;
    if (in.U32() != kSignature1 || in.U32() != kSignature2) Fail(KdbxResult::kNotKdbx, "not a KeePass 2 database");
    // The major version is the upper half of the number: 0x00040001 gives 4. The minor version is
    // ignored.
    h.major = in.U32() >> 16;
    if (h.major != 3 && h.major != 4) Fail(KdbxResult::kUnsupported, "KDBX version " + std::to_string(h.major));
    for (;;) {
        const uint8_t id = in.U8();
        // The two versions share the loop and differ in the width of a field's length, 16 bits in
        // version 3 and 32 in version 4. If a field occurs twice, the later one wins.
        const uint32_t length = h.major == 3 ? in.U16() : in.U32();
        if (length > limits.maxHeaderFieldBytes) Fail(KdbxResult::kTooCostly, "a header field is too large");
        const uint8_t* data = in.Take(length);
        switch (id) {
        case 0:
            // The end field's own data has been taken by now, so it counts as part of the header.
            h.end = in.Offset();
            return h;
        case 2:
            h.cipher = ToUuid(data, length);
            h.cipherSet = true;
            break;
        case 3:
            if (length != 4) Fail(KdbxResult::kNotKdbx, "bad compression field");
            h.compression = Le32(data);
            break;
        case 4:
            h.masterSeed.assign(data, data + length);
            break;
        case 5:
            // Version 3 has no field that names the derivation; the seed field itself means
            // AES-KDF.
            h.kdf.uuid = kKdfAes;
            h.kdf.seed.assign(data, data + length);
            break;
        case 6:
            if (length != 8) Fail(KdbxResult::kNotKdbx, "bad rounds field");
            h.kdf.rounds = Le64(data);
            break;
        case 7:
            h.iv.assign(data, data + length);
            break;
        case 8:
            h.protectedStreamKey.assign(data, length);
            break;
        case 9:
            h.streamStart.assign(data, data + length);
            break;
        case 10:
            if (length != 4) Fail(KdbxResult::kNotKdbx, "bad stream field");
            h.innerStreamId = Le32(data);
            break;
        case 11:
            ReadKdfParameters(data, length, h.kdf);
            break;
        default:
            break;  // comments and public custom data
        }
    }
}

// The costs come from the file and can't be verified before the derivation has been run, so they
// must be bounded before TransformKey. The sizes matter as well: TransformKey takes 32 bytes of
// the AES seed without looking. Argon2 needs at least 8 KiB for each lane, so 4 lanes need 32,768
// bytes.
void CheckCost(const CKdf& kdf, const CKdbxLimits& limits) {
    if (kdf.uuid == kKdfAes) {
        if (kdf.seed.size() != 32) Fail(KdbxResult::kNotKdbx, "bad AES-KDF seed");
        if (kdf.rounds == 0) Fail(KdbxResult::kNotKdbx, "AES-KDF with zero rounds");
        if (kdf.rounds > limits.maxAesRounds) Fail(KdbxResult::kTooCostly, "AES-KDF asks for too many rounds");
        return;
    }
    if (kdf.uuid != kKdfArgon2d && kdf.uuid != kKdfArgon2id) Fail(KdbxResult::kUnsupported, "unknown key derivation");
    if (kdf.seed.size() < 8 || kdf.iterations == 0 || kdf.lanes == 0 || kdf.memory < 8 * 1024ull * kdf.lanes)
        Fail(KdbxResult::kNotKdbx, "bad Argon2 parameters");
    if (kdf.memory > limits.maxArgonMemoryBytes || kdf.iterations > limits.maxArgonIterations ||
        kdf.lanes > limits.maxArgonLanes)
        Fail(KdbxResult::kTooCostly, "Argon2 asks for more memory or work than allowed");
    if (kdf.version != 0x10 && kdf.version != 0x13) Fail(KdbxResult::kUnsupported, "unknown Argon2 version");
}

// Both ways turn the composite key into 32 bytes. The AES way works on exactly 32 bytes of it,
// which is the length KdbxCompositeKey returns.
SecureBuffer TransformKey(const CKdf& kdf, const SecureBuffer& composite) {
    if (kdf.uuid == kKdfAes) {
        crypto::CGcryCipher aes(GCRY_CIPHER_AES256, GCRY_CIPHER_MODE_ECB);
        if (!aes.ok() || gcry_cipher_setkey(aes.get(), kdf.seed.data(), 32) != 0)
            Fail(KdbxResult::kUnsupported, "AES is not available");
        SecureBuffer key = composite;
        // In ECB mode the 32 bytes are two separate blocks. Each round encrypts the result of the
        // round before in place, so the rounds can't be run side by side.
        for (uint64_t i = 0; i < kdf.rounds; ++i) gcry_cipher_encrypt(aes.get(), key.data(), 32, nullptr, 0);
        return Digest(GCRY_MD_SHA256, {{key.data(), key.size()}});
    }
    // The input holds plain pointers into the composite key and the seed, so both must live until
    // the call returns. The file gives memory in bytes while the cost is in KiB: 67,108,864
    // becomes 65,536.
    crypto::Argon2Input input;
    input.password = composite.data();
    input.passwordLength = composite.size();
    input.salt = kdf.seed.data();
    input.saltLength = kdf.seed.size();
    // libgcrypt implements version 0x13; files of 0x10 are rare and refused by its checks.
    const crypto::Argon2Cost cost{uint32_t(kdf.memory / 1024), uint32_t(kdf.iterations), kdf.lanes};
    SecureBuffer out;
    const auto type = kdf.uuid == kKdfArgon2d ? crypto::Argon2Type::kArgon2d : crypto::Argon2Type::kArgon2id;
    if (kdf.version != 0x13 || !crypto::Argon2(type, input, cost, 32, out))
        Fail(KdbxResult::kTooCostly, "the key derivation failed (memory?)");
    return out;
}

// Decrypts in place; returns the plain length (padding removed).
size_t Decrypt(const CHeader& h, const SecureBuffer& key, SecureBuffer& data) {
    int algorithm = 0, mode = GCRY_CIPHER_MODE_CBC;
    size_t ivLength = 16;
    if (h.cipher == kCipherAes256)
        algorithm = GCRY_CIPHER_AES256;
    else if (h.cipher == kCipherTwofish)
        algorithm = GCRY_CIPHER_TWOFISH;
    else if (h.cipher == kCipherChaCha20)
        algorithm = GCRY_CIPHER_CHACHA20, mode = GCRY_CIPHER_MODE_STREAM, ivLength = 12;
    else
        Fail(KdbxResult::kUnsupported, "unknown cipher");
    // The length has to fit the cipher chosen above, 16 bytes for the block ciphers and 12 for
    // ChaCha20.
    if (h.iv.size() != ivLength) Fail(KdbxResult::kNotKdbx, "bad encryption IV");
    crypto::CGcryCipher cipher(algorithm, mode);
    if (!cipher.ok() || gcry_cipher_setkey(cipher.get(), key.data(), 32) != 0 ||
        gcry_cipher_setiv(cipher.get(), h.iv.data(), ivLength) != 0)
        Fail(KdbxResult::kUnsupported, "the cipher is not available");
    if (mode == GCRY_CIPHER_MODE_CBC && (data.size() == 0 || data.size() % 16 != 0))
        Fail(KdbxResult::kDamaged, "the encrypted data has a wrong length");
    gcry_cipher_decrypt(cipher.get(), data.data(), data.size(), nullptr, 0);
    // A stream cipher has no padding, so the whole length is plain data.
    if (mode != GCRY_CIPHER_MODE_CBC) return data.size();
    // The last byte tells how many bytes were added, and each of them must hold that number. 32
    // bytes ending in five bytes of 05 leave 27. A text that already filled its blocks carries a
    // whole block of 16. The empty case was refused above, so the index is valid.
    const uint8_t pad = data[data.size() - 1];
    if (pad == 0 || pad > 16) Fail(KdbxResult::kWrongKey, "wrong master password or key file");
    for (size_t i = data.size() - pad; i < data.size(); ++i)
        if (data[i] != pad) Fail(KdbxResult::kWrongKey, "wrong master password or key file");
    return data.size() - pad;
}

SecureBuffer Gunzip(const uint8_t* data, size_t size, uint64_t limit) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer. The stream must be
    // closed with inflateEnd before each Fail below, since z_stream doesn't clean up after itself
    // when an exception leaves the function.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) Fail(KdbxResult::kUnsupported, "zlib");
    // Starts with a guess and doubles when full, never beyond the limit: 1,000 packed bytes start
    // with 8,096 and grow to 16,192.
    SecureBuffer out(size * 4 + 4096 < limit ? size * 4 + 4096 : limit);
    z.next_in = const_cast<uint8_t*>(data);
    z.avail_in = uInt(size);
    size_t produced = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (produced == out.size()) {
            if (out.size() >= limit) {
                inflateEnd(&z);
                Fail(KdbxResult::kTooCostly, "the database unpacks to more than allowed");
            }
            out.resize(out.size() * 2 < limit ? out.size() * 2 : limit);
        }
        // Set anew in each round, because a resize may have moved the buffer.
        z.next_out = out.data() + produced;
        z.avail_out = uInt(out.size() - produced);
        status = inflate(&z, Z_NO_FLUSH);
        produced = out.size() - z.avail_out;
        if (status != Z_OK && status != Z_STREAM_END) {
            inflateEnd(&z);
            Fail(KdbxResult::kDamaged, "the compressed data is damaged");
        }
        // Input used up with room left in the output means that the stream wants bytes that aren't
        // there.
        if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            inflateEnd(&z);
            Fail(KdbxResult::kDamaged, "the compressed data ends early");
        }
    }
    inflateEnd(&z);
    out.resize(produced);
    return out;
}

// KDBX 3.1: blocks of (index, SHA-256, size, data) after the start bytes.
SecureBuffer ReadHashedBlocks(const uint8_t* data, size_t size) {
    CCursor in(data, size);
    SecureBuffer out;
    for (uint32_t index = 0;; ++index) {
        // Blocks count up from 0, so a missing, repeated or swapped block is noticed by its
        // number.
        if (in.U32() != index) Fail(KdbxResult::kDamaged, "a block is out of order");
        const uint8_t* hash = in.Take(32);
        const uint32_t length = in.U32();
        if (length == 0) {
            // The final block's hash is all zeros; anything else is damage.
            for (int i = 0; i < 32; ++i)
                if (hash[i] != 0) Fail(KdbxResult::kDamaged, "the last block is damaged");
            return out;
        }
        const uint8_t* block = in.Take(length);
        if (std::memcmp(Digest(GCRY_MD_SHA256, {{block, length}}).data(), hash, 32) != 0)
            Fail(KdbxResult::kDamaged, "a block fails its hash");
        out.append(block, length);
    }
}

// KDBX 4: blocks of (HMAC, size, data), each HMAC under its own key.
SecureBuffer ReadHmacBlocks(CCursor& in, const SecureBuffer& hmacKey) {
    SecureBuffer out;
    for (uint64_t index = 0;; ++index) {
        const uint8_t* mac = in.Take(32);
        const uint32_t length = in.U32();
        const uint8_t* block = in.Take(length);
        // The index is not stored in the file but counted here, and it goes into both the block's
        // key and its HMAC. A block moved to another place therefore fails.
        uint8_t indexBytes[8], lengthBytes[4];
        PutLe64(indexBytes, index);
        for (int i = 0; i < 4; ++i) lengthBytes[i] = uint8_t(length >> (8 * i));
        const SecureBuffer blockKey = Digest(GCRY_MD_SHA512, {{indexBytes, 8}, {hmacKey.data(), hmacKey.size()}});
        const SecureBuffer expected = HmacSha256(blockKey, {{indexBytes, 8}, {lengthBytes, 4}, {block, length}});
        if (std::memcmp(expected.data(), mac, 32) != 0) Fail(KdbxResult::kDamaged, "a block fails its HMAC");
        // The empty last block is checked like the others before the data is returned, so data cut
        // off between two blocks is not taken for complete.
        if (length == 0) return out;
        out.append(block, length);
    }
}

void ReadInnerHeader(CCursor& in, CKdbxContents& contents) {
    for (;;) {
        const uint8_t id = in.U8();
        const uint32_t length = in.U32();
        const uint8_t* data = in.Take(length);
        // Tested after the end field's data has been taken, which leaves the cursor on the first
        // byte of the XML. OpenKdbx relies on that.
        if (id == 0) return;
        if (id == 1 && length == 4)
            contents.innerStreamId = Le32(data);
        else if (id == 2)
            contents.innerStreamKey.assign(data, length);
        else if (id == 3)
            ++contents.attachments;
    }
}

}  // namespace

// SHA-256 over the password's own SHA-256 followed by the key file's key, always in this order. A
// null pointer leaves its part out, whereas an empty password still adds the 32 bytes of its hash;
// the two give different keys.
SecureBuffer KdbxCompositeKey(const SecureBuffer* password, const SecureBuffer* keyFileKey) {
    crypto::EnsureGcrypt();
    SecureBuffer parts;
    if (password) {
        SecureBuffer hash(32);
        gcry_md_hash_buffer(GCRY_MD_SHA256, hash.data(), password->data(), password->size());
        parts.append(hash.data(), hash.size());
    }
    if (keyFileKey) parts.append(keyFileKey->data(), keyFileKey->size());
    SecureBuffer composite(32);
    gcry_md_hash_buffer(GCRY_MD_SHA256, composite.data(), parts.data(), parts.size());
    return composite;
}

// Looks at the signatures only. A version that can't be read is found later, by ReadHeader.
bool LooksLikeKdbx(const uint8_t* data, size_t size) {
    return size >= 8 && Le32(data) == kSignature1 && Le32(data + 4) == kSignature2;
}

// On failure the contents may be partly filled, for example with the major version, so they are of
// use only after success.
Result<void> OpenKdbx(const uint8_t* data, size_t size, const SecureBuffer& compositeKey, const CKdbxLimits& limits,
                      CKdbxContents& contents) {
    crypto::EnsureGcrypt();
    try {
        if (size > limits.maxFileBytes) Fail(KdbxResult::kTooCostly, "the file is too large");
        CCursor in(data, size);
        CHeader h = ReadHeader(in, limits);
        // The steps below read 32 bytes of the master seed unconditionally, so its length has to
        // be settled here.
        if (!h.cipherSet || h.masterSeed.size() != 32) Fail(KdbxResult::kNotKdbx, "the header is incomplete");
        CheckCost(h.kdf, limits);
        contents.majorVersion = h.major;

        const SecureBuffer transformed = TransformKey(h.kdf, compositeKey);
        const SecureBuffer masterKey =
            Digest(GCRY_MD_SHA256, {{h.masterSeed.data(), 32}, {transformed.data(), transformed.size()}});

        SecureBuffer payload;
        if (h.major == 4) {
            // The plain hash comes first because it needs no key: if it fails, the header is
            // damaged. If it holds and the HMAC then fails, the password or key file is reported
            // as wrong.
            const uint8_t* headerHash = in.Take(32);
            if (std::memcmp(Digest(GCRY_MD_SHA256, {{data, h.end}}).data(), headerHash, 32) != 0)
                Fail(KdbxResult::kDamaged, "the header fails its hash");
            const uint8_t one = 1;
            const SecureBuffer hmacKey = Digest(
                GCRY_MD_SHA512, {{h.masterSeed.data(), 32}, {transformed.data(), transformed.size()}, {&one, 1}});
            // The header's key is made like a block's key, but with the highest 64-bit number as
            // index, which keeps it apart from the blocks counted from 0.
            uint8_t allOnes[8];
            PutLe64(allOnes, ~uint64_t(0));
            const SecureBuffer headerKey = Digest(GCRY_MD_SHA512, {{allOnes, 8}, {hmacKey.data(), hmacKey.size()}});
            const uint8_t* headerMac = in.Take(32);
            if (std::memcmp(HmacSha256(headerKey, {{data, h.end}}).data(), headerMac, 32) != 0)
                Fail(KdbxResult::kWrongKey, "wrong master password or key file");
            payload = ReadHmacBlocks(in, hmacKey);
            payload.resize(Decrypt(h, masterKey, payload));
        } else {
            payload.assign(in.Take(in.Left()), size - in.Offset());
            payload.resize(Decrypt(h, masterKey, payload));
            // Version 3 has no HMAC, so the key is proved by the first 32 decrypted bytes, which
            // must repeat those in the header. The padding check alone isn't enough, since a wrong
            // key can produce valid padding by chance.
            if (h.streamStart.size() != 32 || payload.size() < 32 ||
                std::memcmp(payload.data(), h.streamStart.data(), 32) != 0)
                Fail(KdbxResult::kWrongKey, "wrong master password or key file");
            payload = ReadHashedBlocks(payload.data() + 32, payload.size() - 32);
            contents.innerStreamId = h.innerStreamId;
            contents.innerStreamKey = h.protectedStreamKey;
        }
        // Must come before the inner header is read, because in version 4 that header lies inside
        // the compressed data.
        if (h.compression == 1)
            payload = Gunzip(payload.data(), payload.size(), limits.maxXmlBytes);
        else if (h.compression != 0)
            Fail(KdbxResult::kUnsupported, "unknown compression");
        // Gunzip keeps to this limit itself; the check is needed for a payload that was stored
        // uncompressed.
        if (payload.size() > limits.maxXmlBytes) Fail(KdbxResult::kTooCostly, "the database is too large");
        if (h.major == 4) {
            CCursor inner(payload.data(), payload.size());
            ReadInnerHeader(inner, contents);
            contents.xml.assign(payload.data() + inner.Offset(), payload.size() - inner.Offset());
        } else {
            contents.xml = std::move(payload);
        }
        return {};
    } catch (const Error& failure) {
        return failure;
    }
}

}  // namespace qk::interchange
