// CPwdCipher: the key text rule, the results and the in-place operations.

#include <gtest/gtest.h>

#include <vector>

#include "crypto/KeyText.h"
#include "crypto/Md5.h"
#include "envelope/PwdCipher.h"

namespace qk {

namespace {

// Works out the expected key text straight from the digest, so the tests need not spell out the
// default passphrase's hash. The text is copied into a string, so nothing refers to MakeKeyText's
// result after the return.
std::string KeyTextOf(std::string_view passphrase) {
    return std::string(qk::crypto::MakeKeyText(qk::crypto::Md5Digest(passphrase.data(), passphrase.size())).view());
}

}  // namespace

TEST(PwdCipherTest, KeyTextIsTheMd5OfThePassphraseOrOfTheDefault) {
    CPwdCipher cipher;
    EXPECT_FALSE(cipher.HasKey());
    cipher.SetKey(std::string_view("abc"));
    // The well-known MD5 of "abc" as lowercase hex, a value that does not depend on the program's
    // own Md5Digest.
    EXPECT_EQ(cipher.KeyText(), "900150983cd24fb0d6963f7d28e17f72");

    cipher.SetKey(std::string_view());
    EXPECT_EQ(cipher.KeyText(), KeyTextOf(CPwdCipher::kShippedDefaultPassphrase));
    EXPECT_NE(cipher.KeyText(), "d47674ac2c7e54972b55dccb0338e717") << "an empty passphrase is never hashed";

    // A new default changes nothing by itself; it counts from the next SetKey with an empty
    // passphrase.
    cipher.SetDefaultPassphrase("configured elsewhere");
    EXPECT_EQ(cipher.KeyText(), KeyTextOf(CPwdCipher::kShippedDefaultPassphrase)) << "the key in force stays";
    cipher.SetKey(std::string_view());
    EXPECT_EQ(cipher.KeyText(), KeyTextOf("configured elsewhere"));
    // An empty default brings back the shipped one.
    cipher.SetDefaultPassphrase("");
    cipher.SetKey(std::string_view());
    EXPECT_EQ(cipher.KeyText(), KeyTextOf(CPwdCipher::kShippedDefaultPassphrase));

    cipher.ClearKey();
    EXPECT_FALSE(cipher.HasKey());
    EXPECT_EQ(cipher.KeyText(), "");
}

TEST(PwdCipherTest, ResultCodes) {
    CPwdCipher cipher;
    std::vector<uint8_t> data(32, 7);
    // Length and algorithm are valid here, so the missing key is the one reason to refuse.
    EXPECT_EQ(cipher.Encrypt(data.data(), 32, CPwdCipher::kAes).Code(), CPwdCipher::kNoKey);
    cipher.SetKey(std::string_view("pw"));
    // In turn: an algorithm number that is not accepted, less than one AES block, and a length
    // that is not whole Twofish blocks.
    EXPECT_EQ(cipher.Encrypt(data.data(), 32, 3).Code(), CPwdCipher::kRefused);
    EXPECT_EQ(cipher.Encrypt(data.data(), 15, CPwdCipher::kAes).Code(), CPwdCipher::kRefused);
    EXPECT_EQ(cipher.Encrypt(data.data(), 20, CPwdCipher::kTwofish).Code(), CPwdCipher::kRefused);
    EXPECT_EQ(data, std::vector<uint8_t>(32, 7)) << "refused calls change nothing";

    // AES leaves a trailing part shorter than a block as it was.
    EXPECT_EQ(cipher.Encrypt(data.data(), 20, CPwdCipher::kAes).Code(), CPwdCipher::kDone);
    // 20 bytes are one block of 16 and 4 left over. Bytes 16 to 19 must still be 7, and so must
    // bytes 20 to 31, which lie beyond the length passed in.
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + 16, data.end()), std::vector<uint8_t>(16, 7));
}

TEST(PwdCipherTest, RoundTripsInPlaceWithBothAlgorithms) {
    CPwdCipher cipher;
    cipher.SetKey(std::string_view("master"));
    for (int algorithm : {int(CPwdCipher::kTwofish), int(CPwdCipher::kAes)}) {
        // 64 bytes are four whole blocks, a length both algorithms accept. The plain bytes are
        // kept apart because the cipher overwrites its input.
        std::vector<uint8_t> plain(64);
        for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i);
        std::vector<uint8_t> data = plain;
        ASSERT_EQ(cipher.Encrypt(data.data(), data.size(), algorithm).Code(), CPwdCipher::kDone);
        EXPECT_NE(data, plain);
        ASSERT_EQ(cipher.Decrypt(data.data(), data.size(), algorithm).Code(), CPwdCipher::kDone);
        EXPECT_EQ(data, plain);
    }
}

}  // namespace qk
