// Known answers of the four primitives, from their published standards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crypto/CbcCipher.h"
#include "crypto/Md5.h"
#include "crypto/SingleBlock.h"
#include "hex.h"

using namespace qk::crypto;

namespace {

// Thirty-two digits spell one 16-byte IV, since the CBC functions take key and IV as hex text.
const std::string kZeroIv(32, '0');

struct Md5Case {
    const char* message;
    const char* digest;
};

// RFC 1321, appendix A.5.
const Md5Case kMd5Suite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// The fields are lower-case hex: the key goes to the cipher as text, while plain and cipher are
// compared with what ToHex prints.
struct BlockCase {
    const char* key;
    const char* plain;
    const char* cipher;
};

// FIPS 197, appendices B and C.1.
const BlockCase kAesVectors[] = {
    {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
    {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
};

// The Twofish paper's 128-bit key chain (each key and plaintext are the two previous ciphertexts).
const BlockCase kTwofishVectors[] = {
    {"00000000000000000000000000000000", "00000000000000000000000000000000", "9f589f5cf6122c32b6bfec2f2ae8c35a"},
    {"00000000000000000000000000000000", "9f589f5cf6122c32b6bfec2f2ae8c35a", "d491db16e7b1c39e86cb086b789f5419"},
    {"9f589f5cf6122c32b6bfec2f2ae8c35a", "d491db16e7b1c39e86cb086b789f5419", "019f9809de1711858faac3a3ba20fbc3"},
};

using CbcFunction = int64_t (*)(CipherDirection, std::string_view, std::string_view, const uint8_t*, size_t, uint8_t*);

// Encrypts in place, then decrypts into a separate buffer, so both ways of passing the output are
// exercised. The CBC functions return a count of bits, so one 16-byte block gives 128. A failed
// ASSERT leaves just this helper, and the caller's loop goes on to its next vector.
void CheckSingleBlock(CbcFunction cbc, const BlockCase& c) {
    // CBC with a zero IV on one block is the plain block cipher.
    std::vector<uint8_t> data = FromHex(c.plain);
    ASSERT_EQ(cbc(CipherDirection::kEncrypt, c.key, kZeroIv, data.data(), data.size(), data.data()), 128);
    EXPECT_EQ(ToHex(data), c.cipher);
    std::vector<uint8_t> back(16);
    ASSERT_EQ(cbc(CipherDirection::kDecrypt, c.key, kZeroIv, data.data(), data.size(), back.data()), 128);
    EXPECT_EQ(ToHex(back), c.plain);
}

}  // namespace

TEST(Md5Test, Rfc1321Suite) {
    for (const Md5Case& c : kMd5Suite) {
        // The length is taken up to the terminator, so the empty message hashes zero bytes.
        qk::SecureBuffer digest = Md5Digest(c.message, std::string(c.message).size());
        EXPECT_EQ(ToHex(digest.data(), digest.size()), c.digest) << '"' << c.message << '"';
    }
}

TEST(AesCbcTest, Fips197Vectors) {
    for (const BlockCase& c : kAesVectors) CheckSingleBlock(AesCbc, c);
}

TEST(TwofishCbcTest, PaperVectors) {
    for (const BlockCase& c : kTwofishVectors) CheckSingleBlock(TwofishCbc, c);
}

TEST(Cast128Test, Rfc2144SingleBlock) {
    // RFC 2144, appendix B.1, 128-bit key.
    std::vector<uint8_t> key = FromHex("0123456712345678234567893456789a");
    std::vector<uint8_t> block = FromHex("0123456789abcdef");
    // Works in place on eight bytes; block holds the ciphertext afterwards.
    ASSERT_TRUE(Cast128EncryptBlock(key.data(), block.data()));
    EXPECT_EQ(ToHex(block), "238b4fe5847e44b2");
}

// Runs one context six times per algorithm. Three encryptions of the same plaintext must agree,
// which shows that the context carries nothing over from one block to the next; three more feed it
// its own output.
TEST(KeyedBlockCipherTest, KeptContextGivesTheKnownAnswerEveryTime) {
    struct Case {
        BlockAlgorithm algorithm;
        const char *key, *plain, *cipher;
    } cases[] = {
        // RFC 2144, appendix B.1; FIPS 197, appendix C.1.
        {BlockAlgorithm::kCast128, "0123456712345678234567893456789a", "0123456789abcdef", "238b4fe5847e44b2"},
        {BlockAlgorithm::kAes128, "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
         "69c4e0d86a7b0430d8cdb78070b4c55a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cipher);
        const std::vector<uint8_t> key = FromHex(c.key);
        CKeyedBlockCipher cipher(c.algorithm, key.data());
        ASSERT_TRUE(cipher.ok());
        // Two digits per byte: CAST-128 has 8-byte blocks and 16 digits, AES has 16-byte blocks
        // and 32 digits.
        ASSERT_EQ(cipher.BlockSize() * 2, std::string(c.plain).size());
        // Stays at the plaintext through the first loop, which works on fresh copies, and is the
        // starting point of the second.
        std::vector<uint8_t> block = FromHex(c.plain);
        for (int round = 0; round < 3; ++round) {
            std::vector<uint8_t> fresh = FromHex(c.plain);
            ASSERT_TRUE(cipher.EncryptBlock(fresh.data()));
            EXPECT_EQ(ToHex(fresh), c.cipher) << round;
        }
        // And on from its own output, as the generator chains: the same as a fresh context each time.
        std::vector<uint8_t> kept = block;
        // kept goes through the reused context and block through a call that is given the key each
        // time. They start equal and must still be equal after each round.
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(cipher.EncryptBlock(kept.data()));
            ASSERT_TRUE(c.algorithm == BlockAlgorithm::kCast128 ? Cast128EncryptBlock(key.data(), block.data())
                                                                : Aes128EncryptBlock(key.data(), block.data()));
            EXPECT_EQ(kept, block) << round;
        }
    }
}

TEST(CbcTest, ChainsBlocksAndRoundTrips) {
    const std::string key = "000102030405060708090a0b0c0d0e0f";
    for (CbcFunction cbc : {AesCbc, TwofishCbc}) {
        std::vector<uint8_t> plain(32);
        for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 7);
        // Repeats the first 16 bytes, 0, 7, 14 up to 105, as two equal plaintext blocks.
        std::vector<uint8_t> twice(plain.begin(), plain.begin() + 16);
        twice.insert(twice.end(), plain.begin(), plain.begin() + 16);
        std::vector<uint8_t> sealed = twice;
        // Two blocks of 16 bytes are 256 bits.
        ASSERT_EQ(cbc(CipherDirection::kEncrypt, key, kZeroIv, sealed.data(), 32, sealed.data()), 256);
        // Chaining: two equal plaintext blocks give different ciphertext blocks.
        EXPECT_NE(std::vector<uint8_t>(sealed.begin(), sealed.begin() + 16),
                  std::vector<uint8_t>(sealed.begin() + 16, sealed.end()));
        // Decrypting into another buffer keeps sealed intact for the second decryption with a
        // different key.
        std::vector<uint8_t> opened(32);
        ASSERT_EQ(cbc(CipherDirection::kDecrypt, key, kZeroIv, sealed.data(), 32, opened.data()), 256);
        EXPECT_EQ(opened, twice);
        // Another key gives other bytes, whose word sum is not zero.
        ASSERT_EQ(cbc(CipherDirection::kDecrypt, "ffeeddccbbaa99887766554433221100", kZeroIv, sealed.data(), 32,
                      opened.data()),
                  256);
        EXPECT_NE(opened, twice);
        // Adds the eight little-endian 32-bit words, wrapping modulo 2^32. Unsigned arithmetic
        // makes the overflow well defined.
        uint32_t sum = 0;
        for (size_t i = 0; i < 32; i += 4)
            sum += uint32_t(opened[i]) | uint32_t(opened[i + 1]) << 8 | uint32_t(opened[i + 2]) << 16 |
                   uint32_t(opened[i + 3]) << 24;
        EXPECT_NE(sum, 0u);
    }
}

TEST(CbcTest, AesLeavesTrailingPartAndTwofishRefusesIt) {
    const std::string key = "000102030405060708090a0b0c0d0e0f";
    // 21 bytes are one full block and five left over, so AES reports 128 bits and bytes 16 to 20
    // keep their 0x5c.
    std::vector<uint8_t> data(21, 0x5c);
    EXPECT_EQ(AesCbc(CipherDirection::kEncrypt, key, kZeroIv, data.data(), data.size(), data.data()), 128);
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + 16, data.end()), std::vector<uint8_t>(5, 0x5c));
    // Less than one block is no error for AES: it reports zero bits and changes nothing.
    std::vector<uint8_t> shortData(15, 0x5c);
    EXPECT_EQ(AesCbc(CipherDirection::kEncrypt, key, kZeroIv, shortData.data(), 15, shortData.data()), 0);
    EXPECT_EQ(shortData, std::vector<uint8_t>(15, 0x5c));

    // Twofish refuses the same length with an error code, and does so without touching the full
    // block at the front.
    std::vector<uint8_t> odd(21, 0x5c);
    EXPECT_EQ(TwofishCbc(CipherDirection::kEncrypt, key, kZeroIv, odd.data(), odd.size(), odd.data()),
              kCipherBadInputLength);
    EXPECT_EQ(odd, std::vector<uint8_t>(21, 0x5c));
}

TEST(CbcTest, RefusesKeyAndIvTextsThatAreNotHex) {
    std::vector<uint8_t> data(16);
    const std::string good = "000102030405060708090a0b0c0d0e0f";
    // Still 32 characters long, so the letter alone causes the refusal, not the length.
    const std::string badChar = "00010203040506070809Oa0b0c0d0e0f";  // letter O, not zero
    // Sixteen valid digits, half of what a 16-byte key needs.
    const std::string tooShort = "0001020304050607";
    for (CbcFunction cbc : {AesCbc, TwofishCbc}) {
        EXPECT_EQ(cbc(CipherDirection::kEncrypt, badChar, kZeroIv, data.data(), 16, data.data()),
                  kCipherBadKeyMaterial);
        EXPECT_EQ(cbc(CipherDirection::kEncrypt, tooShort, kZeroIv, data.data(), 16, data.data()),
                  kCipherBadKeyMaterial);
        // The same bad text in the IV position gives a different code, so a caller can tell which
        // argument was refused.
        EXPECT_EQ(cbc(CipherDirection::kEncrypt, good, badChar, data.data(), 16, data.data()), kCipherBadIvMaterial);
        EXPECT_EQ(
            cbc(CipherDirection::kEncrypt, "000102030405060708090A0B0C0D0E0F", kZeroIv, data.data(), 16, data.data()),
            128)
            << "upper-case digits are accepted";
    }
}
