// The hardened file: the Argon2id derivation against the RFC 9106 vector,
// round trips, a classic file converted, and each kind of damage told apart
// from a wrong password (none a crash, each before anything is derived or
// allocated where the header is absurd).

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/little_endian.h"
#include "common/result_codes.h"
#include "crypto/Argon2id.h"
#include "envelope/FileEnvelope.h"
#include "envelope/HardenedFormat.h"
#include "envelope/KdfCost.h"
#include "storage_fixture.h"

namespace qk {

using namespace qk::storage;

namespace {

// Exercises saving and loading in the hardened format end to end, together with the Argon2id
// function and the cost scaling beneath it. The fixture selects a cheap derivation cost and the
// hardened format and adds two logins; SaveUnder then saves under a chosen password and LoadWith
// loads through the scripted prompt. Offset helpers locate the header fields in the saved bytes,
// so a test can compare, flip or overwrite one field and check the result code. The cipher is
// shared state, so tests clear its key before a load that must not profit from an earlier one.
std::string Hex(const qk::SecureBuffer& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // High nibble first, to match the way the RFC prints a tag: the byte 0x0d becomes "0d",
        // with its leading zero kept.
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

class HardenedFileTest : public StorageFixture {
protected:
    void SetUp() override {
        // The base part must run first: it creates the temporary folder that PathIn builds on.
        StorageFixture::SetUp();
        // Cheap enough for many saves; the cost rules have a test of their own.
        OverrideKdfCost({64, 1, 1});
        m_context.saveFormat = FileFormat::kHardened;
        // The loader reports the format it found through this pointer, which stays valid because
        // m_loaded lives in the same fixture.
        m_context.loadedFormat = &m_loaded;
        AddLogin("Mail", "ann", "s3cret!");
        // The two escaped bytes are one UTF-8 letter, so a password beyond ASCII goes through the
        // round trips too.
        AddLogin("Bank", "bob", "p\xC3\xA4ss");
    }

    std::string SaveUnder(const std::string& name, const std::string& password) {
        // The save takes its key from the cipher, so the password has to be set before SaveFile
        // runs.
        m_cipher.SetKey(std::string_view(password));
        const std::string path = PathIn(name);
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value;
        // after a failed save the path is still returned.
        EXPECT_EQ(SaveFile(m_context, path).Code(), qk::kOk);
        return path;
    }

    // Loads `path` into an empty database with `password` typed at the prompt.
    int32_t LoadWith(const std::string& path, const std::string& password) {
        // Without this, a key left by an earlier save or load would still be in force. The script
        // then holds exactly one answer, so a second prompt would be a cancel.
        m_cipher.ClearKey();
        m_ui.passwords = {password};
        return LoadFile(m_context, path).Code();
    }

    // Four bytes precede the header text. The cost fields follow it: derivation id at +0, flags at
    // +1, salt length at +2, memory at +4, passes at +8 and lanes at +12.
    size_t TextEnd() const { return 4 + HardenedFileHeader().size(); }
    size_t SaltAt() const { return TextEnd() + kCostFieldsSize; }
    size_t TailAt() const { return SaltAt() + kSaltSize; }  // nonce
    // The tail holds a 12-byte nonce, a 32-byte key check, the compressed and plain lengths of 4
    // bytes each, and the digest. Sums such as TailAt() + 12 + 32 in the tests below depend on
    // this order.
    size_t CiphertextAt() const { return TailAt() + TailFieldsSize(0); }

    // Starts as the other format, so finding kHardened after a load shows that the loader wrote
    // it.
    FileFormat m_loaded = FileFormat::kClassic;
};

TEST(Argon2idTest, Rfc9106VectorThroughTheSameCall) {
    std::vector<uint8_t> password(32, 0x01), salt(16, 0x02), secret(8, 0x03), associated(12, 0x04);
    qk::crypto::Argon2Input input;
    input.password = password.data();
    input.passwordLength = password.size();
    input.salt = salt.data();
    input.saltLength = salt.size();
    input.secret = secret.data();
    input.secretLength = secret.size();
    input.associated = associated.data();
    input.associatedLength = associated.size();
    qk::SecureBuffer tag;
    // The cost reads as 32 KiB of memory, 3 passes and 4 lanes. The secret and associated data
    // belong to the vector, and leaving either out would give another tag.
    ASSERT_TRUE(qk::crypto::Argon2id(input, {32, 3, 4}, 32, tag));
    EXPECT_EQ(Hex(tag), "0d640df58d78766c08c037a34a8b53c9d01ef0452d75b65eb52520e96b01e659");
}

TEST(KdfCostTest, GrowsMemoryThenPassesTowardsTheTarget) {
    const qk::crypto::Argon2Cost floor{65536, 2, 4};
    struct Case {
        double floorSeconds;
        qk::crypto::Argon2Cost expected;
    } cases[] = {
        {0.6, {65536, 2, 4}},                            // slower than the target: the floor
        {0.25, {131072, 2, 4}},                          // twice the memory
        {0.1, {262144, 2, 4}},                           // memory up to its ceiling of 256 MiB
        {0.05, {262144, 5, 4}},                          // then passes
        {0.001, {262144, 16, 4}}, {0.0, {65536, 2, 4}},  // no measurement: the floor
    };
    // With a target of 0.5 s, a floor time of 0.05 s allows ten times the work: memory grows
    // fourfold to its ceiling, which brings two passes to 0.2 s, or 0.1 s a pass, so five passes
    // fill the target. At 0.001 s the same sum would give 250 passes, and the result stops at 16.
    for (const Case& c : cases) EXPECT_EQ(ScaleKdfCost(floor, c.floorSeconds, 0.5), c.expected) << c.floorSeconds;
    EXPECT_EQ(FloorKdfCost().memoryKiB, 65536u);
    EXPECT_EQ(FloorKdfCost().passes, 2u);
}

TEST_F(HardenedFileTest, RoundTripKeepsEveryLoginAndADerivedKeyInForce) {
    const std::string path = SaveUnder("vault.pwd", "correct horse");
    const std::vector<uint8_t> image = ReadAll(path);
    // Stops the test before the iterator ranges below could run past the end of a short file.
    ASSERT_GT(image.size(), CiphertextAt());
    EXPECT_EQ(std::string(image.begin() + 4, image.begin() + long(TextEnd())), HardenedFileHeader());

    const std::vector<std::string> before = Logins();
    // Emptied first, so the logins compared afterwards can only come from the file.
    m_db.Reset();
    ASSERT_EQ(LoadWith(path, "correct horse"), qk::kOk);
    EXPECT_EQ(Logins(), before);
    EXPECT_EQ(m_loaded, FileFormat::kHardened);
    // The password is gone; only the derived key is in force.
    EXPECT_TRUE(m_cipher.HasKey());
    EXPECT_TRUE(m_cipher.Passphrase().empty());
    ASSERT_NE(m_cipher.HardenedKey(), nullptr);

    // A second save derives nothing: same salt, new nonce, and it opens again.
    ASSERT_EQ(SaveFile(m_context, path).Code(), qk::kOk);
    const std::vector<uint8_t> again = ReadAll(path);
    EXPECT_TRUE(
        std::equal(image.begin() + long(SaltAt()), image.begin() + long(TailAt()), again.begin() + long(SaltAt())));
    // Compares just the 12 nonce bytes. The key is unchanged between the two saves, and a nonce
    // must not be used twice under one key.
    EXPECT_FALSE(std::equal(image.begin() + long(TailAt()), image.begin() + long(TailAt() + 12),
                            again.begin() + long(TailAt())));
    m_db.Reset();
    EXPECT_EQ(LoadWith(path, "correct horse"), qk::kOk);
    EXPECT_EQ(Logins(), before);

    // A new password gets a new salt.
    const std::string changed = SaveUnder("vault.pwd", "battery staple");
    const std::vector<uint8_t> third = ReadAll(changed);
    EXPECT_FALSE(
        std::equal(image.begin() + long(SaltAt()), image.begin() + long(TailAt()), third.begin() + long(SaltAt())));
    // LoadWith drops the key that the save left in the cipher, so the old password is really tried
    // and fails.
    EXPECT_EQ(LoadWith(changed, "correct horse"), qk::kWrongPasswordOrDamaged);
    EXPECT_EQ(LoadWith(changed, "battery staple"), qk::kOk);
}

TEST_F(HardenedFileTest, DefaultPassphraseFileOpensWithoutPrompt) {
    m_cipher.SetKey(std::string_view());
    const std::string path = PathIn("open.pwd");
    ASSERT_EQ(SaveFile(m_context, path).Code(), qk::kOk);
    const std::vector<uint8_t> image = ReadAll(path);
    // The whole byte is compared, so no other flag may be set beside this one.
    EXPECT_EQ(image[TextEnd() + 1], kFlagDefaultPassphrase);

    m_db.Reset();
    m_cipher.ClearKey();
    m_cipher.SetKey(std::string_view());
    EXPECT_EQ(LoadFile(m_context, path).Code(), qk::kOk);
    // The scripted interface counts each call of PromptPassword, including one that it would
    // answer with a cancel.
    EXPECT_EQ(m_ui.prompts, 0);
    EXPECT_EQ(Logins().size(), 2u);
}

TEST_F(HardenedFileTest, TheDefaultPassphraseIsNotTriedOnAFileWithAPassword) {
    const std::string path = SaveUnder("vault.pwd", "correct horse");
    m_cipher.ClearKey();
    m_cipher.SetKey(std::string_view());
    EXPECT_EQ(LoadFile(m_context, path).Code(), qk::kWrongPasswordOrDamaged);
}

TEST_F(HardenedFileTest, SizeOnlyNeedsNoKeyAndMatchesTheFile) {
    m_cipher.ClearKey();
    uint32_t size = 0;
    // With the size-only argument set, an empty path is accepted and the result goes to `size`
    // alone.
    ASSERT_EQ(SaveFile(m_context, std::string(), true, &size).Code(), qk::kOk);
    EXPECT_FALSE(m_cipher.HasKey());
    const std::string path = SaveUnder("vault.pwd", "pw");
    EXPECT_EQ(ReadAll(path).size(), size);
}

TEST_F(HardenedFileTest, AClassicFileConvertedKeepsEveryField) {
    m_context.saveFormat = FileFormat::kClassic;
    const std::string path = SaveUnder("old.pwd", "classic pw");
    const std::vector<std::string> before = Logins();
    m_db.Reset();
    ASSERT_EQ(LoadWith(path, "classic pw"), qk::kOk);
    EXPECT_EQ(m_loaded, FileFormat::kClassic);
    // The password stays in force with a classic file, so converting asks nothing.
    m_context.saveFormat = FileFormat::kHardened;
    ASSERT_EQ(SaveFile(m_context, path).Code(), qk::kOk);
    // The one prompt came from loading the classic file. This has to be checked before the next
    // LoadWith, which prompts again.
    EXPECT_EQ(m_ui.prompts, 1);
    m_db.Reset();
    ASSERT_EQ(LoadWith(path, "classic pw"), qk::kOk);
    EXPECT_EQ(m_loaded, FileFormat::kHardened);
    EXPECT_EQ(Logins(), before);
}

TEST_F(HardenedFileTest, WrongPasswordAndEachDamageGiveTheirOwnResult) {
    const std::string path = SaveUnder("vault.pwd", "correct horse");
    const std::vector<uint8_t> image = ReadAll(path);
    const std::vector<std::string> before = Logins();

    EXPECT_EQ(LoadWith(path, "wrong"), qk::kWrongPasswordOrDamaged);

    struct Flip {
        const char* what;
        size_t at;
        int32_t expected;
    } flips[] = {
        {"header text", 6, qk::kNotDatabaseFile},
        {"derivation id", TextEnd(), qk::kNotDatabaseFile},
        {"flags", TextEnd() + 1, qk::kNotDatabaseFile},
        {"memory", TextEnd() + 5, qk::kFileDamaged},
        {"passes", TextEnd() + 8, qk::kFileDamaged},
        {"salt", SaltAt() + 3, qk::kFileDamaged},
        {"nonce", TailAt() + 1, qk::kFileDamaged},
        {"key check", TailAt() + 12 + 5, qk::kFileDamaged},
        {"plain length", TailAt() + 12 + 32 + 4, qk::kFileDamaged},
        {"digest", TailAt() + 12 + 32 + 8 + 7, qk::kFileDamaged},
        {"ciphertext", CiphertextAt() + 2, qk::kFileDamaged},
        {"tag", image.size() - 3, qk::kFileDamaged},
    };
    // Damage before the cost values gives kNotDatabaseFile; from the memory field on, the header
    // still passes as plausible and the load ends in kFileDamaged, even though a changed salt or
    // cost also leads to another key.
    for (const Flip& flip : flips) {
        std::vector<uint8_t> damaged = image;
        // Flips one bit in a fresh copy, so damage never adds up. In the memory field, 64 KiB is
        // stored as 40 00 00 00; flipping its second byte gives 0x1040, or 4160 KiB, which is
        // still an acceptable cost.
        damaged[flip.at] ^= 0x10;
        WriteAll(path, damaged);
        m_db.Reset();
        // One login, where the file holds two: a count of 1 after the load rules out both a
        // partial load and an emptied database.
        AddLogin("Kept", "k", "k");
        EXPECT_EQ(LoadWith(path, "correct horse"), flip.expected) << flip.what;
        ASSERT_EQ(Logins().size(), 1u) << flip.what << ": the database changed";
    }
    // Truncated anywhere: not a database file.
    for (size_t length : {size_t(3), TextEnd(), SaltAt() + 1, TailAt() + 20, CiphertextAt(), image.size() - 1}) {
        // The cuts fall in the length prefix, after the text, in the salt, in the tail, before the
        // ciphertext and one byte before the end. Even the last is refused as no database, not as
        // damage.
        WriteAll(path, std::vector<uint8_t>(image.begin(), image.begin() + long(length)));
        EXPECT_EQ(LoadWith(path, "correct horse"), qk::kNotDatabaseFile) << length;
    }
    // Putting the original bytes back shows that the failures came from the files and not from
    // state left in the cipher or context.
    WriteAll(path, image);
    m_db.Reset();
    EXPECT_EQ(LoadWith(path, "correct horse"), qk::kOk);
    EXPECT_EQ(Logins(), before);
}

TEST_F(HardenedFileTest, AbsurdParametersAreRefusedBeforeAnyDerivation) {
    const std::string path = SaveUnder("vault.pwd", "pw");
    const std::vector<uint8_t> image = ReadAll(path);
    struct Field {
        const char* what;
        size_t at;
        uint32_t value;
    } fields[] = {
        {"memory of 4 GiB", TextEnd() + 4, 4u * 1024 * 1024},
        {"memory beyond u32 KiB", TextEnd() + 4, 0xFFFFFFFFu},
        {"zero passes", TextEnd() + 8, 0},
        {"a thousand passes", TextEnd() + 8, 1000},
        {"zero lanes", TextEnd() + 12, 0},
        {"compressed length past the limit", TailAt() + 12 + 32, 0x7FFFFFFFu},
        {"plain length past the limit", TailAt() + 12 + 32 + 4, 1048577},
    };
    for (const Field& field : fields) {
        std::vector<uint8_t> hostile = image;
        // Overwrites all four bytes of the field, least significant first. Memory is counted in
        // KiB, so 4 * 1024 * 1024 stands for 4 GiB; the plain length of 1048577 is one byte more
        // than 1 MiB.
        qk::PutLe32(hostile.data() + field.at, field.value);
        WriteAll(path, hostile);
        // The password is the right one, so the refusal is due to the field alone.
        EXPECT_EQ(LoadWith(path, "pw"), qk::kNotDatabaseFile) << field.what;
    }
    // A salt length that runs past the end of the file.
    std::vector<uint8_t> shortSalt(image.begin(), image.begin() + long(SaltAt() + 10));
    // Only 10 bytes remain after the cost fields, while the length byte now claims 64.
    shortSalt[TextEnd() + 2] = 64;
    WriteAll(path, shortSalt);
    EXPECT_EQ(LoadWith(path, "pw"), qk::kNotDatabaseFile);
    // An empty salt, one byte less than 16 and one byte more than 64.
    for (uint8_t length : {uint8_t(0), uint8_t(15), uint8_t(65)}) {
        std::vector<uint8_t> hostile = image;
        hostile[TextEnd() + 2] = length;
        WriteAll(path, hostile);
        EXPECT_EQ(LoadWith(path, "pw"), qk::kNotDatabaseFile) << int(length);
    }
}

}  // namespace

}  // namespace qk
