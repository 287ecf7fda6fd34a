// The encrypted block: size rule, check word, and what a damaged block gives.

#include <gtest/gtest.h>

#include <zlib.h>

#include "common/error_result.h"
#include "common/resource_strings.h"
#include "common/result_codes.h"
#include "envelope/EnvelopeCodec.h"
#include "envelope/WordSum.h"
#include "rsc/string_table.h"
#include "scripted_ui.h"

namespace qk {

using namespace qk::storage;

namespace {

class CodecTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set for the whole program and not for one object, so TearDown puts null back for the
        // tests that follow.
        qk::SetResourceStrings(&qk::rsc::LinkedStrings());
        m_cipher.SetKey(std::string_view("secret"));
    }
    void TearDown() override { qk::SetResourceStrings(nullptr); }

    // Turns the exception of OpenBlock into a number the tests can compare, with 0 for a block
    // that opened. An exception of another type is not caught here and fails the test.
    int32_t OpenCode(CSealedBlock& sealed) {
        qk::SecureBuffer block(sealed.encrypted.data(), sealed.encrypted.size());
        try {
            OpenBlock(m_cipher, m_ui, block, sealed.compressedLength, sealed.plainLength);
            return 0;
        } catch (const Error& e) {
            return e.Code();
        }
    }

    CPwdCipher m_cipher;
    CScriptedUi m_ui;
};

}  // namespace

TEST_F(CodecTest, PaddedLengthAndCheckWordForManySizes) {
    for (uint32_t length : {0u, 1u, 40u, 333u, 4096u, 70000u}) {
        std::vector<uint8_t> stream(length);
        for (uint32_t i = 0; i < length; ++i) stream[i] = static_cast<uint8_t>(i * 31 + i / 7);
        CSealedBlock sealed = SealStream(m_cipher, m_ui, stream.data(), length);
        const uint32_t c = sealed.compressedLength;
        // Room for the compressed bytes and the four-byte check word, rounded up to whole blocks:
        // (c + 4 + 15) & ~15. For c = 12 that is 31 & ~15 = 16, a block filled exactly; for c = 13
        // it is 32, a second block.
        EXPECT_EQ(sealed.encrypted.size(), (c + 19) & ~15u) << length;
        EXPECT_EQ(sealed.encrypted.size() % 16, 0u);
        EXPECT_LE(c + 4, sealed.encrypted.size());
        // The 16 stands for four 32-bit fields: the header's length and the encrypted, compressed
        // and plain lengths.
        EXPECT_EQ(FileImageSize(sealed), 16 + DatabaseFileHeader().size() + sealed.encrypted.size());
        EXPECT_EQ(FileImage(sealed).size(), FileImageSize(sealed));

        // Decrypted, the block sums to zero and inflates back to the stream.
        std::vector<uint8_t> plain = sealed.encrypted;
        ASSERT_TRUE(m_cipher.Decrypt(plain.data(), plain.size(), CPwdCipher::kAes));
        EXPECT_EQ(WordSum(plain.data(), plain.size()), 0u);
        // The spare byte lets a stream that comes out one byte too long show up as a difference,
        // and keeps the buffer from being empty when the length is 0.
        std::vector<uint8_t> inflated(length + 1);
        uLongf n = length + 1;
        ASSERT_EQ(uncompress(inflated.data(), &n, plain.data(), c), Z_OK);
        EXPECT_EQ(std::vector<uint8_t>(inflated.begin(), inflated.begin() + long(n)), stream);

        qk::SecureBuffer block(sealed.encrypted.data(), sealed.encrypted.size());
        qk::SecureBuffer back = OpenBlock(m_cipher, m_ui, block, c, length);
        EXPECT_EQ(std::vector<uint8_t>(back.data(), back.data() + back.size()), stream);
    }
}

TEST_F(CodecTest, FileImageLayout) {
    const std::vector<uint8_t> stream(40, 1);
    CSealedBlock sealed = SealStream(m_cipher, m_ui, stream.data(), 40);
    const std::vector<uint8_t> image = FileImage(sealed);
    // The closing 0x1A belongs to the text and counts in its length. No zero byte follows it in
    // the file: the next field starts at 4 + h.
    const std::string header = "Quillock Password Database 2.0\x1A";
    ASSERT_EQ(DatabaseFileHeader(), header);
    // Reads the low byte first. The top byte is widened to uint32_t before the shift, because a
    // value of 128 or more shifted by 24 does not fit in an int.
    auto u32At = [&](size_t at) {
        return image[at] | image[at + 1] << 8 | image[at + 2] << 16 | uint32_t(image[at + 3]) << 24;
    };
    EXPECT_EQ(u32At(0), header.size());
    EXPECT_EQ(std::string(image.begin() + 4, image.begin() + 4 + long(header.size())), header);
    const size_t h = header.size();
    EXPECT_EQ(u32At(4 + h), sealed.encrypted.size());
    EXPECT_EQ(u32At(8 + h), sealed.compressedLength);
    EXPECT_EQ(u32At(12 + h), 40u);
    EXPECT_EQ(std::vector<uint8_t>(image.begin() + 16 + long(h), image.end()), sealed.encrypted);
}

TEST_F(CodecTest, WrongKeyAndWrongLengthGive1276) {
    const std::vector<uint8_t> stream(500, 9);
    CSealedBlock sealed = SealStream(m_cipher, m_ui, stream.data(), 500);
    CSealedBlock longer = sealed;
    // The key and the check word are still right; only the promised 501 bytes disagree with the
    // 500 that inflate.
    longer.plainLength = 501;
    EXPECT_EQ(OpenCode(longer), qk::kWrongPasswordOrDamaged);
    m_cipher.SetKey(std::string_view("other"));
    EXPECT_EQ(OpenCode(sealed), qk::kWrongPasswordOrDamaged);
    // Both failures are told by the code alone, and showing a message is left to the caller.
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(CodecTest, EveryBitFlipIsCaught) {
    std::vector<uint8_t> stream(300);
    for (size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<uint8_t>(i % 13);
    const CSealedBlock sealed = SealStream(m_cipher, m_ui, stream.data(), 300);
    // Each pass starts from a fresh copy, so exactly one bit is wrong at a time. Bit 13, for
    // example, is byte 1 with the mask 1 << 5.
    for (size_t bit = 0; bit < sealed.encrypted.size() * 8; ++bit) {
        CSealedBlock flipped = sealed;
        flipped.encrypted[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        const int32_t code = OpenCode(flipped);
        // A flip that survives the word sum (odds 2^-32) must fail inflation instead.
        EXPECT_TRUE(code == qk::kWrongPasswordOrDamaged || code == qk::kInternalErrorReported) << bit;
    }
}

TEST_F(CodecTest, BlockThatPassesTheSumButDoesNotInflateIsAnInternalError) {
    std::vector<uint8_t> block(48, 0x5a);
    // Makes the block sum to zero, so it gets past the check word and reaches inflation. That must
    // fail, because a zlib stream needs 8 in the low four bits of its first byte and 0x5a has 10
    // there.
    PlaceCheckWord(block.data(), block.size());
    ASSERT_TRUE(m_cipher.Encrypt(block.data(), block.size(), CPwdCipher::kAes));
    // The lengths obey the size rule, (40 + 19) & ~15 = 48, so they give no earlier reason to
    // refuse the block.
    CSealedBlock garbage{block, 40, 100};
    EXPECT_EQ(OpenCode(garbage), qk::kInternalErrorReported);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].id, 3010u);
    EXPECT_EQ(m_ui.messages[0].icon, MessageIcon::kStop);
    EXPECT_NE(m_ui.messages[0].text.find("QlkDoc"), std::string::npos);
    EXPECT_NE(m_ui.messages[0].text.find("1433"), std::string::npos);
}

}  // namespace qk
