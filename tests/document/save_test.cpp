// Save, Save as with the new-password dialog, and the save prompt's flags.

#include <sys/stat.h>

#include "document_fixture.h"
#include "rsc/command_ids.h"
#include "envelope/HardenedFormat.h"
#include "rsc/string_ids.h"

namespace qk {

namespace {

using Events = std::vector<std::string>;
using Try = CScriptedDocUi::NewPasswordTry;

// Checks how saving picks the path, password and file format, and when it has to ask the user
// first. Most tests queue the dialog answers, run a save and then prove the outcome by opening the
// file again through Reopens(), whose prompt count shows whether the default passphrase was
// enough. SavePromptTest runs one test body over a table of flags and answers. SaveFormatTest adds
// helpers for the classic and hardened formats. State carries over between the steps of a test,
// above all the key in force and the modified flag.
class SaveTest : public DocumentFixture {
protected:
    // Opens `path` into a fresh state and answers the prompt with `password`.
    bool Reopens(const std::string& path, const std::string& password, int expectedPrompts) {
        // Starting a new document also drops the key in force. Otherwise that key would be tried
        // first, and the file could open without the prompt that the caller expects.
        m_doc.NewDocument();
        m_docUi.base.prompts = 0;
        m_docUi.base.passwords = {password};
        const bool opened = m_doc.OpenDocument(path).HasValue();
        // Zero expected prompts means that the default passphrase opened the file; one means that
        // the given password was needed.
        EXPECT_EQ(m_docUi.base.prompts, expectedPrompts) << path;
        return opened;
    }
};

// Lengths count characters, not bytes, and run from 4 to 32. An empty password is accepted only
// with an empty confirmation: an empty one confirmed as "abcd" is reported as differing, not as
// too short.
TEST(NewPasswordRules, LengthsAndConfirmation) {
    struct Case {
        std::string password, confirmation;
        uint32_t message;
    } cases[] = {
        {"", "", 0},  // default passphrase only
        {"a", "a", qk::ids::kMsgPasswordTooShort},
        {"abc", "abc", qk::ids::kMsgPasswordTooShort},
        {"abcd", "abcd", 0},
        {std::string(32, 'x'), std::string(32, 'x'), 0},
        {std::string(33, 'x'), std::string(33, 'x'), qk::ids::kMsgPasswordTooLong},
        {"\xC3\xA4\xC3\xB6", "\xC3\xA4\xC3\xB6", qk::ids::kMsgPasswordTooShort},  // 2 characters, 4 bytes
        {"abcd", "abce", qk::ids::kMsgPasswordsDiffer},
        {"", "abcd", qk::ids::kMsgPasswordsDiffer},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CNewPasswordDialog::CheckPassword(qk::SecureBuffer(c.password), qk::SecureBuffer(c.confirmation)),
                  c.message)
            << c.password << " / " << c.confirmation;

    // 20 two-byte characters are 40 bytes but within the 32-character limit.
    std::string umlauts;
    // Longer in bytes than the limit but not in characters, so a check on the byte length would
    // wrongly refuse it.
    for (int i = 0; i < 20; ++i) umlauts += "\xC3\xBC";
    EXPECT_EQ(CNewPasswordDialog::CheckPassword(qk::SecureBuffer(umlauts), qk::SecureBuffer(umlauts)), 0u);
}

TEST_F(SaveTest, SaveAsRefusesBadPasswordsUntilOneFits) {
    AddLogin("Mail", "ann", "pw-mail");
    m_docUi.fileAnswers = {CFileDialogAnswer{PathIn("new.pwd"), false}};
    // Refused in turn as too short (1340), too long (1341) and differing (1342); the fourth try
    // fits.
    m_docUi.newPasswordTries = {Try{false, "ab", "ab"}, Try{false, std::string(33, 'x'), std::string(33, 'x')},
                                Try{false, "secret1", "secret2"}, Try{false, "secret1", "secret1"}};
    ASSERT_TRUE(m_doc.OnCommand(qk::cmd::kSaveAs));
    EXPECT_EQ(m_docUi.MessageIds(), (std::vector<uint32_t>{1340, 1341, 1342}));
    // A single entry for four tries: the dialog is shown once and stays open while entries are
    // refused.
    EXPECT_EQ(m_docUi.keepBoxStates, std::vector<bool>{false});  // no key in force yet
    const CFileDialogRequest& request = m_docUi.fileRequests.at(0);
    EXPECT_EQ(request.mode, CFileDialogRequest::Mode::kSave);
    EXPECT_EQ(request.titleId, qk::ids::kTitleSaveDatabaseAs);
    EXPECT_TRUE(request.overwritePrompt && request.hideReadOnly);
    EXPECT_EQ(request.defaultExtension, "*.PWD");
    EXPECT_EQ(m_doc.CurrentPath(), PathIn("new.pwd"));
    EXPECT_EQ(m_options.DatabaseOpen, 1u);
    EXPECT_FALSE(m_doc.IsModified());

    // The prompt with "secret1" shows that the accepted try was used for the file, not one of the
    // refused ones.
    EXPECT_TRUE(Reopens(PathIn("new.pwd"), "secret1", 1));
    EXPECT_EQ(Logins(), (std::vector<std::string>{"/Mail/ann/pw-mail"}));
}

TEST_F(SaveTest, SaveAsKeepingTheCurrentPasswordUsesTheKeyInForce) {
    AddLogin("Mail", "ann", "pw-mail");
    m_cipher.SetKey("current pw");
    m_docUi.fileAnswers = {CFileDialogAnswer{PathIn("copy.pwd"), false}};
    // Keeping the current password makes the two empty fields irrelevant; they must not be taken
    // as a choice of the default passphrase.
    m_docUi.newPasswordTries = {Try{true, "", ""}};
    ASSERT_TRUE(m_doc.OnFileSaveAs());
    EXPECT_EQ(m_docUi.keepBoxStates, std::vector<bool>{true});
    EXPECT_TRUE(m_docUi.base.messages.empty());
    // One prompt is expected: had the empty fields been used, the copy would open without any.
    EXPECT_TRUE(Reopens(PathIn("copy.pwd"), "current pw", 1));
}

TEST_F(SaveTest, KeepBoxCannotBeCheckedWithoutAKey) {
    // The second argument says that no key is in force. Ticking the box then has no effect and the
    // edit fields stay usable, so the user cannot end up with neither a key nor a way to enter
    // one.
    CNewPasswordDialog dialog(m_docUi, false);
    dialog.SetKeepCurrent(true);
    EXPECT_FALSE(dialog.KeepCurrent());
    EXPECT_TRUE(dialog.EditsEnabled());
}

TEST_F(SaveTest, CancelledDialogsSaveNothing) {
    AddLogin("Mail", "ann", "pw-mail");
    m_db.SetModified(1);
    // The first call uses up the empty answer. The second gets as far as the password dialog,
    // whose cancel must prevent the chosen file from being created.
    m_docUi.fileAnswers = {std::nullopt, CFileDialogAnswer{PathIn("x.pwd"), false}};
    m_docUi.newPasswordTries = {std::nullopt};
    EXPECT_FALSE(m_doc.OnFileSaveAs());  // file dialog cancelled
    EXPECT_FALSE(m_doc.OnFileSaveAs());  // password dialog cancelled
    EXPECT_FALSE(std::filesystem::exists(PathIn("x.pwd")));
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(SaveTest, FailedSaveReports1278ClearsTheKeyAndStaysModified) {
    const std::string path = OpenModified("a.pwd");
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);  // a folder where the file was: the rename must fail
    EXPECT_FALSE(m_doc.OnFileSave());
    EXPECT_EQ(m_docUi.events, Events{"message 1278 stop"});
    // A failed save gives up the key but not the data: both logins, the saved one and the added
    // one, are still in memory and marked as modified.
    EXPECT_FALSE(m_cipher.HasKey());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(Logins().size(), 2u);
}

// Another program saved the file after it was opened here: a save asks first
// (No keeps the other file and the changes here), and an exit with AutoSave
// keeps the changes in the recovery copy instead of saving over it.
TEST_F(SaveTest, AFileAnotherProgramSavedIsNotOverwrittenUnasked) {
    const std::string path = OpenModified("shared.pwd");
    ASSERT_TRUE(m_doc.OnFileSave());
    EXPECT_TRUE(m_docUi.events.empty());  // our own save changes nothing here
    m_db.SetModified(1);
    // The other program's save: a new file renamed over this one.
    const std::vector<uint8_t> ours = ReadAll(path);
    const std::string other = PathIn("other.pwd");
    // The other file gets the very same bytes, so the change cannot be noticed by comparing
    // contents; what differs is the file behind the name.
    WriteAll(other, ours);
    std::filesystem::rename(other, path);
    const std::vector<uint8_t> theirs = ReadAll(path);

    // Answering No makes the save fail without giving up the key, unlike a save that fails on
    // disk, so it can be tried again.
    m_docUi.base.answers = {false};
    EXPECT_FALSE(m_doc.OnFileSave());
    EXPECT_EQ(m_docUi.events, Events{"yes/no 1288"});
    EXPECT_EQ(ReadAll(path), theirs);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_cipher.HasKey());

    m_options.AutoSave = 1;
    // Returns true because the changes are kept, though not in the file itself: with no user to
    // ask, the other program's version must stay as it is.
    EXPECT_TRUE(m_doc.KeepChangesUnasked());
    EXPECT_EQ(ReadAll(path), theirs);
    EXPECT_TRUE(std::filesystem::exists(CQlkDoc::RecoveryPath(path)));

    m_docUi.base.answers = {true};
    EXPECT_TRUE(m_doc.OnFileSave());
    // The logins are the same as in the first save, yet the bytes differ, which is enough to tell
    // that the file was written.
    EXPECT_NE(ReadAll(path), theirs);
    EXPECT_FALSE(m_doc.IsModified());
    m_db.SetModified(1);
    EXPECT_TRUE(m_doc.OnFileSave());  // saved by us last: nothing to ask
    // Two questions in total, the refused and the accepted one. Saving must update what is
    // remembered about the file, or this last save would ask again.
    EXPECT_EQ(m_docUi.events.size(), 2u);
}

TEST_F(SaveTest, ChangeMasterPasswordToEmptyNeedsNoPromptAfterwards) {
    const std::string path = SavedFile("m.pwd", "old secret");
    m_docUi.base.passwords = {"old secret"};
    ASSERT_TRUE(m_doc.OpenDocument(path));
    // An empty password and confirmation switch the file to the default passphrase.
    m_docUi.newPasswordTries = {Try{false, "", ""}};
    ASSERT_TRUE(m_doc.OnCommand(qk::cmd::kChangeMasterPassword));
    // The keep box is off although a key is in force, since keeping the password would make this
    // command pointless.
    EXPECT_EQ(m_docUi.keepBoxStates, std::vector<bool>{false});
    EXPECT_TRUE(Reopens(path, "unused", 0));

    m_docUi.newPasswordTries = {Try{false, "fresh one", "fresh one"}};
    ASSERT_TRUE(m_doc.OnChangeMasterPassword());
    EXPECT_TRUE(Reopens(path, "fresh one", 1));
}

// --- SaveModifiedPrompt ---------------------------------------------------------

struct PromptCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* label;
    // Bits as the table uses them: 1 asks even with AutoSave on, 2 drops the modified flag after a
    // No, 4 starts a new document once the prompt is settled.
    uint32_t flags;
    bool autoSave;
    // Queued for the save question; empty where no question is expected.
    std::vector<YesNoCancel> answers;
    // 0 tells the caller to stop, 1 that it may go on. A No also gives 1, so 1 does not mean that
    // anything was saved.
    int result;
    bool asked;
    bool modifiedAfter;
    bool newDocumentAfter;  // the database emptied and the path cleared
    // Judged by whether the file's bytes changed.
    bool savedToFile;
};

class SavePromptTest : public SaveTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(SavePromptTest, FlagsAndAnswers) {
    const PromptCase& c = GetParam();
    const std::string path = OpenModified("p.pwd");
    // Read after opening and before the prompt, so any difference later on stems from the prompt's
    // own save.
    const auto savedBefore = ReadAll(path);
    m_options.AutoSave = c.autoSave ? 1 : 0;
    m_docUi.saveAnswers.assign(c.answers.begin(), c.answers.end());

    EXPECT_EQ(m_doc.SaveModifiedPrompt(c.flags), c.result);
    EXPECT_EQ(m_docUi.events == Events{"save? 1280"}, c.asked);
    EXPECT_EQ(m_doc.IsModified(), c.modifiedAfter);
    EXPECT_EQ(m_doc.CurrentPath().empty(), c.newDocumentAfter);
    EXPECT_EQ(Logins().empty(), c.newDocumentAfter);
    EXPECT_EQ(ReadAll(path) != savedBefore, c.savedToFile);
}

using enum YesNoCancel;
// Cancel leaves everything as it was, whatever the flags shown here. Flag 4 after Yes saves before
// it clears, so the file has changed and the database is empty; after No it clears without saving,
// and the changes are gone.
INSTANTIATE_TEST_SUITE_P(
    Flags, SavePromptTest,
    ::testing::Values(PromptCase{"cancel", 0, false, {kCancel}, 0, true, true, false, false},
                      PromptCase{"no_keeps_flag", 0, false, {kNo}, 1, true, true, false, false},
                      PromptCase{"no_flag2_clears", 2, false, {kNo}, 1, true, false, false, false},
                      PromptCase{"no_flag4_new", 4, false, {kNo}, 1, true, false, true, false},
                      PromptCase{"yes_saves", 0, false, {kYes}, 1, true, false, false, true},
                      PromptCase{"yes_flag4_saves_then_new", 4, false, {kYes}, 1, true, false, true, true},
                      PromptCase{"autosave_asks_nothing", 0, true, {}, 1, false, false, false, true},
                      PromptCase{"autosave_flag1_asks", 1, true, {kCancel}, 0, true, true, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SaveTest, UnmodifiedPromptAsksNothingAndFlag4StartsNew) {
    const std::string path = SavedFile("u.pwd", "");
    ASSERT_TRUE(m_doc.OpenDocument(path));
    EXPECT_EQ(m_doc.SaveModifiedPrompt(0), 1);
    EXPECT_EQ(m_doc.CurrentPath(), path);
    // Nothing is modified, so nothing is asked, but the flag still takes effect: the path is
    // cleared and the database gets the name for unnamed ones.
    EXPECT_EQ(m_doc.SaveModifiedPrompt(qk::doc::kPromptThenNew), 1);
    EXPECT_TRUE(m_docUi.events.empty());
    EXPECT_EQ(m_doc.CurrentPath(), "");
    EXPECT_EQ(m_db.Path(), qk::LoadString(qk::ids::kUnnamedDatabase));
}

TEST_F(SaveTest, CloseWithCancelledSaveAsKeepsTheDatabase) {
    AddLogin("Unsaved", "u", "p");
    m_db.SetModified(1);
    m_docUi.saveAnswers = {YesNoCancel::kYes};
    // The database has no path yet, so Yes leads on to the file dialog. Cancelling that must stop
    // the close as well, or the unsaved login would be lost.
    m_docUi.fileAnswers = {std::nullopt};
    EXPECT_FALSE(m_doc.OnCommand(qk::cmd::kCloseDatabaseAlways));
    EXPECT_EQ(m_docUi.events, (Events{"save? 1280", "file"}));
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(Logins().size(), 1u);
}

}  // namespace

// --- Which format a save writes ---------------------------------------------------

namespace {

class SaveFormatTest : public SaveTest {
protected:
    // The header is looked for behind the first four bytes. The length is tested first, so that a
    // short file gives false instead of a read past its end.
    bool IsHardened(const std::string& path) {
        const auto bytes = ReadAll(path);
        const std::string header = qk::storage::HardenedFileHeader();
        return bytes.size() > 4 + header.size() && std::equal(header.begin(), header.end(), bytes.begin() + 4);
    }
    // Switches the fixture's format just for this one file and sets it back, so that files written
    // later in the test are hardened again.
    std::string ClassicFile(const std::string& name) {
        m_context.saveFormat = qk::storage::FileFormat::kClassic;
        const std::string path = SavedFile(name, "classic pw");
        m_context.saveFormat = qk::storage::FileFormat::kHardened;
        return path;
    }
    // Returns nothing because ASSERT_TRUE can only be used in a void function; when it fails, it
    // leaves this helper and not the calling test.
    void OpenAndModify(const std::string& path) {
        m_docUi.base.passwords = {"classic pw"};
        ASSERT_TRUE(m_doc.OpenDocument(path));
        m_db.SetModified(1);
    }
};

TEST_F(SaveFormatTest, FirstSaveOfAClassicFileAsksOnceAndYesConverts) {
    const std::string path = ClassicFile("c.pwd");
    OpenAndModify(path);
    m_docUi.base.answers = {true};
    ASSERT_TRUE(m_doc.OnFileSave());
    EXPECT_EQ(m_docUi.base.questions, std::vector<uint32_t>{qk::ids::kMsgConvertToHardened});
    EXPECT_TRUE(IsHardened(path));
    m_db.SetModified(1);
    ASSERT_TRUE(m_doc.OnFileSave());
    // Still one question after the second save: the file is hardened by now, so there is nothing
    // left to convert.
    EXPECT_EQ(m_docUi.base.questions.size(), 1u);
    // The conversion keeps the password: the hardened file opens with the one the classic file
    // had.
    EXPECT_TRUE(Reopens(path, "classic pw", 1));
    EXPECT_EQ(Logins().size(), 1u);
}

TEST_F(SaveFormatTest, ANoIsRememberedForThatFile) {
    const std::string path = ClassicFile("c.pwd");
    OpenAndModify(path);
    m_docUi.base.answers = {false};
    ASSERT_TRUE(m_doc.OnFileSave());
    EXPECT_FALSE(IsHardened(path));
    // The refusal is stored in the options under the file's path, which is how it outlasts the
    // NewDocument call below.
    EXPECT_EQ(m_options.ClassicFiles, path);
    // Reopened later: still classic, and nothing is asked again.
    m_doc.NewDocument();
    OpenAndModify(path);
    ASSERT_TRUE(m_doc.OnFileSave());
    EXPECT_EQ(m_docUi.base.questions.size(), 1u);
    EXPECT_FALSE(IsHardened(path));
    // A new master password always gets the stronger protection.
    m_docUi.newPasswordTries = {Try{false, "new secret", "new secret"}};
    ASSERT_TRUE(m_doc.OnChangeMasterPassword());
    EXPECT_TRUE(IsHardened(path));
    EXPECT_TRUE(Reopens(path, "new secret", 1));
}

TEST_F(SaveFormatTest, TheSettingChoosesTheFormatOfNewDatabasesOnly) {
    // With this setting, a database saved for the first time becomes classic without a question;
    // the conversion question belongs to classic files that were opened.
    m_options.SaveFormat = "classic";
    AddLogin("Mail", "ann", "pw-mail");
    m_docUi.fileAnswers = {CFileDialogAnswer{PathIn("new.pwd"), false}};
    m_docUi.newPasswordTries = {Try{false, "secret1", "secret1"}};
    ASSERT_TRUE(m_doc.OnFileSaveAs());
    EXPECT_FALSE(IsHardened(PathIn("new.pwd")));
    EXPECT_TRUE(m_docUi.base.questions.empty());

    // A hardened file is never turned back into a classic one.
    m_doc.NewDocument();
    // Written hardened through the fixture's own storage context, which does not go by the
    // setting. It is still in force when this file is saved again, and must not win over the
    // format the file already has.
    const std::string hardened = SavedFile("h.pwd", "pw-h");
    m_docUi.base.passwords = {"pw-h"};
    ASSERT_TRUE(m_doc.OpenDocument(hardened));
    m_db.SetModified(1);
    ASSERT_TRUE(m_doc.OnFileSave());
    EXPECT_TRUE(IsHardened(hardened));
}

}  // namespace

}  // namespace qk
