// Old-format import and conversion against files written by the tests.

#include <gtest/gtest.h>

#include "../common/hostile_paths.h"
#include "common/result_codes.h"
#include "database/PwdAppItem.h"
#include "envelope/FileEnvelope.h"
#include "oldformat/ImportOldFile.h"
#include "oldformat/OldFormatCodes.h"
#include "old_file_writer.h"
#include "storage_fixture.h"

namespace qk {

using namespace qk::oldformat;

namespace {

// Gives the tests two ways in. Import calls ImportOldFile with the key already in m_cipher and
// returns its detailed code; Convert goes through ConvertOldFile, which also needs m_lock, may try
// several keys and returns a general storage code.
class OldFormatTest : public StorageFixture {
protected:
    std::string Write(const std::string& name, const COldFile& oldFile, const std::string& passphrase) {
        const std::string path = PathIn(name);
        WriteAll(path, BuildOldFile(oldFile, passphrase));
        return path;
    }

    uint32_t Import(const std::string& path) {
        return static_cast<uint32_t>(ImportOldFile(m_db, m_cipher, m_ui, path).Code());
    }

    int32_t Convert(const std::string& path) { return ConvertOldFile(m_lock, m_cipher, m_ui, path).Code(); }

    // The folder of kind 256 with that name, or nullptr.
    CPwdFolder* Folder(const std::string& name) const {
        // The first match in list order wins. The pointer is borrowed from the list, so it must
        // not outlive the folder.
        for (const auto& f : *m_db.FolderListOf(qk::kKindApp))
            if (f->Name() == name) return f.get();
        return nullptr;
    }

    // Base file for the tests, which change one field of a copy to damage it. It has three slots,
    // but the middle one is absent, so a full import yields two entries. The two logins use
    // different target forms, and their flags carry bits that the import has to drop or add.
    static COldFile TwoLogins() {
        COldFile oldFile;
        COldRecord mail;
        mail.flags = 0x10003;
        mail.name = "Mail";
        mail.userName = "ann";
        mail.password = "pw1";
        mail.keySequence = "<USERNAME><_TAB><PASSWORD><_ENTER>";
        mail.matchFlags = 0xABCD0003;
        mail.target = TextTarget("/usr/bin/mail", "Inbox", "frame/edit");
        COldRecord empty;
        empty.present = false;
        COldRecord bank;
        bank.flags = 0x0008;
        bank.name = "Bank";
        bank.password = std::string(300, 'p');  // a three-byte length prefix
        bank.matchFlags = 0x0001;
        bank.target = PairTarget(0x11223344, 0x55667788);
        oldFile.records = {mail, empty, bank};
        return oldFile;
    }
};

TEST_F(OldFormatTest, PathsThatAreNoFileAreRefusedAtOnceAndAddNothing) {
    m_cipher.SetKey(std::string_view("k"));
    const auto hostile = HostilePaths(PathIn(""));
    // Guards the loop below, which would pass without checking anything if the list came back
    // empty.
    ASSERT_EQ(hostile.size(), 5u);
    for (const auto& [what, path] : hostile) {
        // The sparse file can be opened and read, so it is refused for its content; the other
        // paths already fail as files.
        const uint32_t expected = what == "2 GiB sparse" ? kImportNotOldFormat : kImportCannotRead;
        EXPECT_EQ(Import(path), expected) << what;
    }
    COldFile huge = TwoLogins();
    // The largest length the field can hold, with far fewer bytes behind it. It has to be refused
    // on the number alone, before a folder is added.
    huge.lengthOverride = 0xFFFFFFFF;
    EXPECT_EQ(Import(Write("huge.pwd", huge, "k")), kImportNotOldFormat);
    EXPECT_EQ(Folder("Import"), nullptr);
}

}  // namespace

TEST_F(OldFormatTest, ConvertsEveryFieldIntoANewExpandedFolder) {
    m_cipher.SetKey(std::string_view("old master"));
    // The key must be the one the file was written with, because Import does not try another once
    // a key is set.
    ASSERT_EQ(Import(Write("old.pwd", TwoLogins(), "old master")), kImportDone);
    CPwdFolder* folder = Folder("Import");
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(folder->Flags() & qk::kFolderExpanded);
    ASSERT_EQ(folder->EntryCount(), 2) << "the empty slot adds nothing";

    // The cast is sound because Folder looks only among folders of the kind whose entries are
    // CPwdAppItem.
    const auto& mail = static_cast<const CPwdAppItem&>(*folder->EntryAt(0));
    EXPECT_EQ(mail.Name(), "Mail");
    // Stored as 0x10003: the bit above the low 16 is dropped and 0x0020 is added. The bank entry
    // goes from 0x0008 to 0x0028 in the same way.
    EXPECT_EQ(mail.Flags(), 0x0023);
    EXPECT_EQ(mail.UserName(), "ann");
    EXPECT_EQ(mail.PasswordValue().view(), "pw1");
    EXPECT_EQ(mail.KeySequence(), "<USERNAME><_TAB><PASSWORD><_ENTER>");
    EXPECT_EQ(mail.MatchFlags(), 0x0003) << "low 16 bits; the text form clears 0x1000";
    EXPECT_EQ(mail.ProgramPath(), "/usr/bin/mail");
    EXPECT_EQ(mail.WindowTitle(), "Inbox");
    EXPECT_EQ(mail.InputPath(), "frame/edit");
    EXPECT_NE(mail.Id(), 0u);

    const auto& bank = static_cast<const CPwdAppItem&>(*folder->EntryAt(1));
    EXPECT_EQ(bank.Flags(), 0x0028);
    EXPECT_EQ(bank.PasswordValue().view(), std::string(300, 'p')) << "set with force despite 0x0008";
    // Stored as 0x0001. The pair form of the target sets 0x1000, the bit that the text form
    // clears.
    EXPECT_EQ(bank.MatchFlags(), 0x1001);
    EXPECT_EQ(bank.Pair(), (CPwdAppItem::TargetPair{0x11223344, 0x55667788}));
    // Importing adds a folder without marking the database as changed.
    EXPECT_FALSE(m_db.IsModified());
}

TEST_F(OldFormatTest, SecondImportGoesToImport1) {
    m_cipher.SetKey(std::string_view("k"));
    const std::string path = Write("old.pwd", TwoLogins(), "k");
    ASSERT_EQ(Import(path), kImportDone);
    // The same file again is not merged into the first folder or refused; it gets a numbered
    // folder of its own.
    ASSERT_EQ(Import(path), kImportDone);
    ASSERT_NE(Folder("Import"), nullptr);
    ASSERT_NE(Folder("Import[1]"), nullptr);
    EXPECT_EQ(Folder("Import[1]")->EntryCount(), 2);
}

TEST_F(OldFormatTest, ImportCodes) {
    m_cipher.SetKey(std::string_view("k"));
    COldFile badHeader = TwoLogins();
    badHeader.header = "Some Other Program\x1A";
    COldFile badInner = TwoLogins();
    badInner.innerHeader = "Not The Inner Header\x1A";
    COldFile badVersion = TwoLogins();
    badVersion.version = 0x10002;
    COldFile noCheck = TwoLogins();
    noCheck.checkWord = false;
    COldFile tooLong = TwoLogins();
    // One above the limit and also no multiple of 16. The expected code is that of the limit, so
    // the limit has to be tested before the block size.
    tooLong.lengthOverride = 131073;
    COldFile notWhole = TwoLogins();
    // Within the limit but not a multiple of the 16-byte cipher block, so decryption refuses it.
    notWhole.lengthOverride = 20;
    COldFile lying = TwoLogins();
    // Claims 40 records where three are stored, so the reader runs out of bytes after the real
    // ones.
    lying.countOverride = 40;

    struct Case {
        const char* what;
        std::string path;
        uint32_t code;
    };
    WriteAll(PathIn("empty.pwd"), {});
    // The prefix promises a header of 31 characters and only two follow. That is a read failure,
    // whereas a file with no bytes at all counts as not being in the old format.
    WriteAll(PathIn("cut.pwd"), {31, 'Q', 'u'});
    // Building this table writes the files, so they all exist before the first import. A wrong
    // key, a missing check word and a wrong inner header share one code, since each means that the
    // decrypted block does not make sense.
    const Case cases[] = {
        {"missing file", PathIn("missing.pwd"), kImportCannotRead},
        {"empty file", PathIn("empty.pwd"), kImportNotOldFormat},
        {"header cut", PathIn("cut.pwd"), kImportReadFailed},
        {"other header", Write("h.pwd", badHeader, "k"), kImportNotOldFormat},
        {"L above 131072", Write("l.pwd", tooLong, "k"), kImportNotOldFormat},
        {"L not whole blocks", Write("w.pwd", notWhole, "k"), kImportDecryptRefused},
        {"wrong key", Write("k.pwd", TwoLogins(), "other"), kImportWrongKey},
        {"no check word", Write("c.pwd", noCheck, "k"), kImportWrongKey},
        {"inner header", Write("i.pwd", badInner, "k"), kImportWrongKey},
        {"version", Write("v.pwd", badVersion, "k"), kImportBadVersion},
        {"archive ends early", Write("n.pwd", lying, "k"), kImportReadFailed},
    };
    // All cases run against one database. Only the last one gets as far as creating a folder,
    // which is why the folder found below is plainly named "Import".
    for (const Case& c : cases) EXPECT_EQ(Import(c.path), c.code) << c.what;

    // Entries read before the archive ended stay in their folder.
    CPwdFolder* partial = Folder("Import");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->EntryCount(), 2);
    EXPECT_EQ(Folder("Import[1]"), nullptr) << "failures before the folder step add no folder";

    // Without a key the import has to ask for one, and an empty optional stands for the user
    // cancelling the prompt.
    m_cipher.ClearKey();
    m_ui.passwords = {std::nullopt};
    EXPECT_EQ(Import(PathIn("k.pwd")), kImportCancelled);
}

TEST_F(OldFormatTest, ShortTargetBlocksAreReadOnlyAsFarAsTheyGo) {
    COldFile oldFile;
    // The first byte selects the form: 0 for a pair of numbers, 1 for zero-terminated texts. The
    // blocks stop at different points, down to no byte at all, and each must still produce an
    // entry.
    for (const std::vector<uint8_t>& target :
         {std::vector<uint8_t>{}, std::vector<uint8_t>{0}, std::vector<uint8_t>{0, 1, 2, 3}, std::vector<uint8_t>{1},
          std::vector<uint8_t>{1, 'a', 'b'}, std::vector<uint8_t>{1, 'a', 0, 'b'}}) {
        COldRecord r;
        r.name = "T" + std::to_string(oldFile.records.size());
        r.target = target;
        oldFile.records.push_back(r);
    }
    m_cipher.SetKey(std::string_view("k"));
    ASSERT_EQ(Import(Write("short.pwd", oldFile, "k")), kImportDone);
    const CPwdFolder* folder = Folder("Import");
    // Has to stop the test on failure, because the entries are fetched by index below.
    ASSERT_EQ(folder->EntryCount(), 6);
    auto app = [&](int i) { return static_cast<const CPwdAppItem*>(folder->EntryAt(i)); };
    // After the form byte come 01 02 03, lowest byte first. The missing fourth byte counts as
    // zero, giving 0x00030201, and the second number is zero altogether.
    EXPECT_EQ(app(2)->Pair(), (CPwdAppItem::TargetPair{0x030201, 0}));
    // A text without its terminating zero ends where the block ends.
    EXPECT_EQ(app(4)->ProgramPath(), "ab");
    EXPECT_EQ(app(5)->ProgramPath(), "a");
    EXPECT_EQ(app(5)->WindowTitle(), "b");
    EXPECT_EQ(app(5)->InputPath(), "");
}

TEST_F(OldFormatTest, DefaultPassphraseFileConvertsWithoutPrompt) {
    // An empty passphrase selects the default one, so the file opens although the key set next
    // does not fit it.
    const std::string path = Write("old.pwd", TwoLogins(), "");
    m_cipher.SetKey(std::string_view("current database key"));
    EXPECT_EQ(Convert(path), qk::kOk);
    EXPECT_EQ(m_ui.prompts, 0);
    EXPECT_EQ(Folder("Import")->EntryCount(), 2);
}

TEST_F(OldFormatTest, MasterPasswordFilePromptsOnceAfterCurrentAndDefaultKeys) {
    const std::string path = Write("old.pwd", TwoLogins(), "old master");
    m_cipher.SetKey(std::string_view("current database key"));
    m_ui.passwords = {"old master"};
    EXPECT_EQ(Convert(path), qk::kOk);
    EXPECT_EQ(m_ui.prompts, 1);
    // A second cipher, given the same password, supplies the key text to compare with.
    CPwdCipher entered;
    entered.SetKey(std::string_view("old master"));
    EXPECT_EQ(m_cipher.KeyText(), entered.KeyText()) << "the password entered stays in force";
    ASSERT_NE(Folder("Import"), nullptr);
    // The attempts with keys that did not fit must leave no folder behind.
    EXPECT_EQ(Folder("Import[1]"), nullptr);
}

TEST_F(OldFormatTest, ConversionResultMapping) {
    COldFile badVersion = TwoLogins();
    badVersion.version = 7;
    COldFile notWhole = TwoLogins();
    notWhole.lengthOverride = 20;
    WriteAll(PathIn("empty.pwd"), {});
    struct Case {
        const char* what;
        std::string path;
        std::optional<std::string> answer;
        int32_t result;
        int prompts;
    };
    // The number in each label is the import code that the conversion maps to a storage code.
    // Incomplete blocks are refused whatever the key, so that case still reaches the prompt even
    // though the file uses the default passphrase.
    const Case cases[] = {
        {"cannot read (1)", PathIn("missing.pwd"), {}, qk::kNotDatabaseFile, 0},
        {"not old format (2)", PathIn("empty.pwd"), {}, qk::kOtherLoadFailure, 0},
        {"decryption refused (3)", Write("w.pwd", notWhole, ""), "x", qk::kOtherLoadFailure, 1},
        {"wrong key three times (4)", Write("k.pwd", TwoLogins(), "secret"), "wrong", qk::kWrongPasswordOrDamaged, 1},
        {"prompt cancelled (6)", Write("c.pwd", TwoLogins(), "secret"), std::nullopt, qk::kWrongPasswordOrDamaged, 1},
        {"version (5)", Write("v.pwd", badVersion, ""), {}, qk::kNotDatabaseFile, 0},
    };
    for (const Case& c : cases) {
        // A password entered in one case would stay in force for the next and change how often it
        // prompts.
        m_cipher.ClearKey();
        m_ui.prompts = 0;
        m_ui.passwords = {c.answer};
        EXPECT_EQ(Convert(c.path), c.result) << c.what;
        EXPECT_EQ(m_ui.prompts, c.prompts) << c.what;
    }

    // Holding the lock makes the conversion fail before the file matters.
    ASSERT_NE(m_lock.Acquire(), nullptr);
    EXPECT_EQ(Convert(PathIn("k.pwd")), qk::kOtherLoadFailure) << "database in use";
    m_lock.Release();
}

TEST_F(OldFormatTest, LoadFileConvertsAnOldFileWhenTheUserAgrees) {
    const std::string path = Write("old.pwd", TwoLogins(), "");
    COldFormatConverter converter(m_lock, m_cipher, m_ui);
    m_context.oldFormat = &converter;
    // The empty key is the one the file was written with, so consent is the only thing the user is
    // asked for.
    m_cipher.SetKey(std::string_view());
    m_db.SetPath("before");
    m_ui.answers = {true};
    EXPECT_EQ(qk::storage::LoadFile(m_context, path).Code(), qk::kOk);
    // Exactly one question, the one that offers the conversion, and its answer comes from
    // m_ui.answers.
    EXPECT_EQ(m_ui.questions, std::vector<uint32_t>{3420});
    ASSERT_NE(Folder("Import"), nullptr);
    EXPECT_EQ(m_db.Path(), "before") << "the conversion leaves the path to the caller";
    EXPECT_EQ(m_notified, 1);
}

}  // namespace qk
