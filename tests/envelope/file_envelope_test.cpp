// LoadFile and SaveFile on real files: round trip, the size rule, every result
// code, the limits, and a wrong key that leaves the database unchanged.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "common/result_codes.h"
#include "envelope/EnvelopeCodec.h"
#include "envelope/FileEnvelope.h"
#include "stream/PwdStream.h"
#include "storage_fixture.h"

namespace qk {

using namespace qk::storage;

namespace {

class FileEnvelopeTest : public StorageFixture {
protected:
    // Saves the fixture database under `password` to `name`; returns the path.
    std::string SaveUnder(const std::string& name, const std::string& password) {
        // The password stays in force after the save, so a load that follows needs no prompt. An
        // empty one selects the default passphrase.
        m_cipher.SetKey(std::string_view(password));
        const std::string path = PathIn(name);
        EXPECT_EQ(SaveFile(m_context, path).Code(), qk::kOk);
        return path;
    }

    // Writes a file whose block is the raw `stream` sealed under the key in force.
    std::string WriteRawStream(const std::string& name, const std::vector<uint8_t>& stream) {
        // Goes round CPwdStream, so a test can seal contents the database would not write itself
        // while the check word and the lengths stay correct. A key must be in force before the
        // call.
        CSealedBlock sealed = SealStream(m_cipher, m_ui, stream.data(), static_cast<uint32_t>(stream.size()));
        const std::string path = PathIn(name);
        WriteAll(path, FileImage(sealed));
        return path;
    }

    // Writes the low byte first, so 1048577 (0x00100001) becomes 01 00 10 00. The four bytes must
    // exist already: this overwrites and does not grow the vector.
    static void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = static_cast<uint8_t>(v >> (8 * i));
    }
    // The reverse of PutU32. The cast keeps a top byte of 128 or more from overflowing an int in
    // the shift.
    static uint32_t GetU32(const std::vector<uint8_t>& bytes, size_t at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
    }
    // Length of the header text, on which the other offsets rest. The file starts with this length
    // in four bytes, then the text; P (encrypted length) is at 4 + H, C (compressed length) at 8 +
    // H, L (plain length) at 12 + H, and the block of P bytes starts at 16 + H.
    size_t H() const { return DatabaseFileHeader().size(); }
};

class CFakeConverter : public IOldFormatConverter {
public:
    // What the next conversion reports: 0 is success, any other value is returned as an Error with
    // that code.
    int32_t result = 0;
    std::vector<std::string> paths;
    Result<void> ConvertOldFile(const std::string& path) override {
        paths.push_back(path);
        if (result != 0) return Error(result);
        return {};
    }
};

}  // namespace

TEST_F(FileEnvelopeTest, SaveThenLoadGivesBackTheDatabase) {
    AddLogin("Mail", "ann", "s3cret");
    AddLogin("Bank", "bob", "pa55");
    const std::vector<std::string> before = Logins();
    const std::string path = SaveUnder("db.pwd", "master");
    // A successful save makes the file the database's own path and clears the modified mark.
    EXPECT_EQ(m_db.Path(), path);
    EXPECT_FALSE(m_db.IsModified());

    // Emptied first, so the logins compared below can come only from the file.
    m_db.Reset();
    m_cipher.SetKey(std::string_view("master"));
    EXPECT_EQ(LoadFile(m_context, path).Code(), qk::kOk);
    EXPECT_EQ(Logins(), before);
    EXPECT_EQ(m_db.Path(), path);
    EXPECT_FALSE(m_db.IsModified());
    EXPECT_EQ(m_ui.prompts, 0);
    EXPECT_EQ(m_notified, 1);
}

TEST_F(FileEnvelopeTest, FileSizeIs16PlusHPlusPAndSizeOnlyWritesNothing) {
    // The empty database's stream is 40 bytes.
    CPwdStream stream;
    m_db.Save(stream);
    ASSERT_EQ(stream.Size(), 40u);

    uint32_t size = 0;
    ASSERT_FALSE(m_cipher.HasKey());
    const std::string path = PathIn("empty.pwd");
    // Size-only mode reports the size through the pointer, creates no file and leaves the
    // database's path alone. With no key in force it takes the default passphrase, where a real
    // save would ask for one.
    EXPECT_EQ(SaveFile(m_context, path, true, &size).Code(), qk::kOk);
    EXPECT_TRUE(m_cipher.HasKey()) << "size-only mode puts the default passphrase in force";
    EXPECT_EQ(m_ui.prompts, 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_NE(m_db.Path(), path);

    // The key chosen by the size-only call is still in force and the database has not changed, so
    // the size written must equal the size announced.
    EXPECT_EQ(SaveFile(m_context, path).Code(), qk::kOk);
    const std::vector<uint8_t> bytes = ReadAll(path);
    EXPECT_EQ(bytes.size(), size);
    const uint32_t p = GetU32(bytes, 4 + H()), c = GetU32(bytes, 8 + H());
    EXPECT_EQ(GetU32(bytes, 12 + H()), 40u);
    EXPECT_EQ(p, (c + 19) & ~15u);
    EXPECT_EQ(bytes.size(), 16 + H() + p);
}

TEST_F(FileEnvelopeTest, DefaultPassphraseFileOpensWithoutPrompt) {
    AddLogin("Mail", "ann", "x");
    const std::string path = SaveUnder("default.pwd", "");
    m_db.Reset();
    // Drops the key left over from the save, so the load depends on the one set next.
    m_cipher.ClearKey();
    m_cipher.SetKey(std::string_view());  // what the document does first
    EXPECT_EQ(LoadFile(m_context, path).Code(), qk::kOk);
    EXPECT_EQ(m_ui.prompts, 0);
    EXPECT_EQ(Logins().size(), 1u);
}

TEST_F(FileEnvelopeTest, PromptsWhenNoKeyIsInForce) {
    AddLogin("Mail", "ann", "x");
    const std::string path = SaveUnder("p.pwd", "master");
    m_cipher.ClearKey();
    // nullopt is a cancelled prompt. Load and save give different codes for it, so a caller can
    // tell which of the two was broken off.
    m_ui.passwords = {std::nullopt};
    EXPECT_EQ(LoadFile(m_context, path).Code(), qk::kOpenPromptCancelled);
    m_ui.passwords = {"master"};
    m_db.Reset();
    EXPECT_EQ(LoadFile(m_context, path).Code(), qk::kOk);
    EXPECT_EQ(m_ui.prompts, 2);
    EXPECT_EQ(Logins().size(), 1u);

    // Without a key a save asks as well, and what is typed there becomes the file's password.
    m_cipher.ClearKey();
    m_ui.passwords = {std::nullopt};
    EXPECT_EQ(SaveFile(m_context, path).Code(), qk::kSavePromptCancelled);
    m_ui.passwords = {"new"};
    EXPECT_EQ(SaveFile(m_context, path).Code(), qk::kOk);
    // Opening with "new" proves that the save used the password from its prompt and no longer
    // "master".
    m_cipher.SetKey(std::string_view("new"));
    EXPECT_EQ(LoadFile(m_context, path).Code(), qk::kOk);
}

TEST_F(FileEnvelopeTest, WrongKeyGives1276AndLeavesTheDatabaseUnchanged) {
    AddLogin("Mail", "ann", "x");
    const std::string path = SaveUnder("p.pwd", "master");
    // The database now gets contents, a path and a modified mark that differ from the file's, so
    // anything a failed load changed would show.
    m_db.Reset();
    AddLogin("Other", "carl", "y");
    const std::vector<std::string> before = Logins();
    m_db.SetPath("current");
    m_db.SetModified(1, true);
    m_cipher.SetKey(std::string_view("wrong"));
    EXPECT_EQ(LoadFile(m_context, path).Code(), qk::kWrongPasswordOrDamaged);
    EXPECT_EQ(Logins(), before);
    EXPECT_EQ(m_db.Path(), "current");
    EXPECT_TRUE(m_db.IsModified());
    EXPECT_TRUE(m_ui.messages.empty());
    EXPECT_EQ(m_notified, 1);
}

TEST_F(FileEnvelopeTest, DamagedStreamGives1276AndLeavesTheDatabaseAsItWas) {
    AddLogin("Mail", "ann", "x");
    m_db.SetPath("current");
    m_db.SetModified(1, true);
    const std::vector<std::string> before = Logins();
    uint32_t rootBefore = 0;
    // The root's id and the entry's id are noted besides the logins. A load that replaced the
    // objects and then rebuilt equal contents could pass the login comparison, but not the checks
    // on the ids and on the entry's address.
    m_db.RootFolder(qk::kKindApp, &rootBefore);
    const uint32_t entryBefore = m_db.FolderAt(qk::kKindApp, 0)->EntryAt(0)->Id();

    // The block decrypts and inflates correctly; the application section
    // loads, then the web section's folder claims kind 256.
    m_cipher.SetKey(std::string_view("k"));
    // The two rows after the header word are the same 12 bytes: fine for the application section,
    // refused for the web section. The failure therefore comes when part of the stream has already
    // been read, the moment at which a load straight into the database would leave it half
    // changed.
    const std::vector<uint8_t> stream = {0x41, 0x84, 0x00, 0x00,  // header word
                                         0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(LoadFile(m_context, WriteRawStream("damaged.pwd", stream)).Code(), qk::kWrongPasswordOrDamaged);

    EXPECT_EQ(Logins(), before);
    uint32_t rootAfter = 0;
    m_db.RootFolder(qk::kKindApp, &rootAfter);
    EXPECT_EQ(rootAfter, rootBefore);
    EXPECT_EQ(m_db.FindEntry(entryBefore), m_db.FolderAt(qk::kKindApp, 0)->EntryAt(0));
    EXPECT_EQ(m_db.Path(), "current");
    EXPECT_TRUE(m_db.IsModified());
    EXPECT_TRUE(m_ui.messages.empty());
    EXPECT_EQ(m_notified, 1);
}

TEST_F(FileEnvelopeTest, StructuralDamageGives1274) {
    const std::string good = SaveUnder("good.pwd", "k");
    const std::vector<uint8_t> bytes = ReadAll(good);
    const size_t h = H();
    const uint32_t c = GetU32(bytes, 8 + h);
    const uint32_t p = GetU32(bytes, 4 + h);

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Several cases sit right at an edge. 1048577 is one above the limit of 1048576. 0xFFFFFFFE +
    // 4 wraps round to 2 in 32 bits, so a plain comparison of C + 4 with P would let it pass. (c +
    // 3) & ~15 is the largest number of whole blocks that is still below c + 4: for c = 20 it
    // gives 16, where 24 bytes are needed.
    const Case cases[] = {
        {"empty file", [](auto& b) { b.clear(); }},
        {"cut in H", [](auto& b) { b.resize(3); }},
        {"H one too long", [&](auto& b) { PutU32(b, 0, uint32_t(h + 1)); }},
        {"header text differs", [](auto& b) { b[5] ^= 0x20; }},
        {"missing 0x1A", [&](auto& b) { b[4 + h - 1] = 0; }},
        {"cut in the lengths", [&](auto& b) { b.resize(4 + h + 10); }},
        {"cut in the block", [](auto& b) { b.pop_back(); }},
        {"P above the limit", [&](auto& b) { PutU32(b, 4 + h, 1048577); }},
        {"P below C + 4", [&](auto& b) { PutU32(b, 4 + h, ((c + 3) & ~15u)); }},
        {"C + 4 wraps", [&](auto& b) { PutU32(b, 8 + h, 0xFFFFFFFEu); }},
        {"P not whole blocks", [&](auto& b) { PutU32(b, 4 + h, p - 4); }},
        {"L above the limit", [&](auto& b) { PutU32(b, 12 + h, 1048577); }},
    };
    for (const Case& test : cases) {
        // Each case damages its own copy, so faults do not add up from one case to the next.
        std::vector<uint8_t> damaged = bytes;
        test.damage(damaged);
        WriteAll(PathIn("bad.pwd"), damaged);
        // The right key, so the refusal can only come from the damage.
        m_cipher.SetKey(std::string_view("k"));
        EXPECT_EQ(LoadFile(m_context, PathIn("bad.pwd")).Code(), qk::kNotDatabaseFile) << test.what;
    }
    // A file that does not exist gives the same code as one that is not a database.
    EXPECT_EQ(LoadFile(m_context, PathIn("missing.pwd")).Code(), qk::kNotDatabaseFile);
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(FileEnvelopeTest, TrailingBytesAreIgnored) {
    AddLogin("Mail", "ann", "x");
    const std::string path = SaveUnder("p.pwd", "k");
    std::vector<uint8_t> bytes = ReadAll(path);
    // P says where the block ends, so extra bytes behind it do no harm, while a single missing
    // byte, as in "cut in the block", is refused.
    for (uint8_t extra : {1, 2, 3}) bytes.push_back(extra);
    WriteAll(path, bytes);
    m_db.Reset();
    EXPECT_EQ(LoadFile(m_context, path).Code(), qk::kOk);
    EXPECT_EQ(Logins().size(), 1u);
}

TEST_F(FileEnvelopeTest, BitFlipsInTheEncryptedBlockGive1276) {
    AddLogin("Mail", "ann", "x");
    const std::string path = SaveUnder("p.pwd", "k");
    const std::vector<uint8_t> bytes = ReadAll(path);
    // Starts behind the header and the length fields, whose damage gives a different code. It
    // takes every fifth byte, and the bit it flips changes with the position.
    for (size_t at = 16 + H(); at < bytes.size(); at += 5) {
        std::vector<uint8_t> flipped = bytes;
        flipped[at] ^= static_cast<uint8_t>(1u << (at % 8));
        WriteAll(path, flipped);
        const int32_t code = LoadFile(m_context, path).Code();
        EXPECT_TRUE(code == qk::kWrongPasswordOrDamaged || code == qk::kInternalErrorReported) << at;
    }
}

TEST_F(FileEnvelopeTest, PlainLengthLimitIsInclusive) {
    m_cipher.SetKey(std::string_view("k"));
    // Zeros compress very well, so only the plain length comes near the limit and the encrypted
    // block stays far below it.
    std::vector<uint8_t> stream(1048576, 0);
    stream[0] = 0x41;
    stream[1] = 0x84;  // header word; the zero counts read as empty sections
    EXPECT_EQ(LoadFile(m_context, WriteRawStream("limit.pwd", stream)).Code(), qk::kOk);
    // Now 1048577 bytes, the first length refused. It is turned down as not a database file, the
    // same code as for a bad length field.
    stream.push_back(0);
    EXPECT_EQ(LoadFile(m_context, WriteRawStream("over.pwd", stream)).Code(), qk::kNotDatabaseFile);
}

TEST_F(FileEnvelopeTest, SaveRefusesADatabaseTooLargeToOpenAgain) {
    const std::string path = SaveUnder("p.pwd", "k");
    const std::vector<uint8_t> before = ReadAll(path);
    // Incompressible passwords: the stream passes 1 MiB.
    std::string noise(60000, '\0');
    // The fixed seed gives the same noise in every run. 20 passwords of 60000 characters are
    // 1200000 bytes, more than the 1048576 a load accepts, and x runs on from entry to entry, so
    // each one gets different text.
    uint32_t x = 12345;
    for (int i = 0; i < 20; ++i) {
        for (char& ch : noise) {
            x = x * 1103515245 + 12345;
            // Uses the bits from 16 up, because the lowest bits of such a generator repeat after a
            // few steps. '!' plus 0 to 89 stays within printable ASCII, 33 to 122.
            ch = static_cast<char>('!' + (x >> 16) % 90);
        }
        AddLogin("Entry" + std::to_string(i), "u", noise);
    }
    // The save has to fail here: LoadFile would refuse a file this long, and the good file would
    // already have been replaced by it.
    EXPECT_EQ(SaveFile(m_context, path).Code(), qk::kSaveFailure);
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(FileEnvelopeTest, BusyLockIsAnInternalErrorWithItsLocation) {
    const std::string path = SaveUnder("p.pwd", "k");
    // The test holds the lock that saving and loading need. Both must give up at once with an
    // error; if they waited for it, the test would hang.
    ASSERT_NE(m_lock.Acquire(), nullptr);
    EXPECT_EQ(SaveFile(m_context, path).Code(), qk::kInternalErrorReported);
    EXPECT_EQ(LoadFile(m_context, path).Code(), qk::kInternalErrorReported);
    m_lock.Release();
    ASSERT_EQ(m_ui.messages.size(), 2u);
    // The save ran first, so its message comes first. Each text carries its own number, which
    // tells the two places apart.
    EXPECT_NE(m_ui.messages[0].text.find("1492"), std::string::npos) << m_ui.messages[0].text;
    EXPECT_NE(m_ui.messages[1].text.find("1446"), std::string::npos) << m_ui.messages[1].text;
    for (const auto& shown : m_ui.messages) EXPECT_EQ(shown.id, 3010u);
}

TEST_F(FileEnvelopeTest, UnwritableTargetGives1278) {
    // With a key in force the save cannot stop at a password prompt before it gets to the folder
    // that does not exist.
    m_cipher.SetKey(std::string_view("k"));
    EXPECT_EQ(SaveFile(m_context, PathIn("no-such-folder/db.pwd")).Code(), qk::kSaveFailure);
}

TEST_F(FileEnvelopeTest, OldFormatFileIsOfferedForConversion) {
    const std::string header = "Quillock Password Database 1.0\x1A";
    // The old format starts with a single length byte, 31 for this text, where the new one has
    // four. The last four bytes stay zero.
    std::vector<uint8_t> old(1 + header.size() + 4, 0);
    old[0] = static_cast<uint8_t>(header.size());
    std::copy(header.begin(), header.end(), old.begin() + 1);
    const std::string path = PathIn("old.pwd");
    WriteAll(path, old);
    m_cipher.SetKey(std::string_view("k"));

    // Answering no ends the load with -1, a result apart from the failure codes the other cases
    // give.
    m_ui.answers = {false};
    EXPECT_EQ(LoadFile(m_context, path).Code(), -1);
    EXPECT_EQ(m_ui.questions, std::vector<uint32_t>{3420});

    m_ui.answers = {true};
    EXPECT_EQ(LoadFile(m_context, path).Code(), qk::kOtherLoadFailure) << "no converter supplied";

    CFakeConverter converter;
    // A failure on purpose, to show that the converter's own code comes back as the result of the
    // load.
    converter.result = qk::kNotDatabaseFile;
    m_context.oldFormat = &converter;
    m_ui.answers = {true};
    EXPECT_EQ(LoadFile(m_context, path).Code(), qk::kNotDatabaseFile);
    EXPECT_EQ(converter.paths, std::vector<std::string>{path});

    // A first byte that only looks like the old header length is a new-format check.
    old[5] ^= 1;
    WriteAll(path, old);
    EXPECT_EQ(LoadFile(m_context, path).Code(), qk::kNotDatabaseFile);
    // Still the three questions from before: one changed letter in the header text is enough for
    // the file not to be offered for conversion.
    EXPECT_EQ(m_ui.questions.size(), 3u);
}

}  // namespace qk
