// Opening: the default passphrase first, then three prompts with message 1276
// between them; every failure leaves an empty database and no key.

#include "document_fixture.h"
#include "oldformat/OldFormatCodes.h"
#include "rsc/string_ids.h"

namespace qk {

namespace {

using Events = std::vector<std::string>;

// Opens files written by the fixture and checks the order of prompts and messages, the result code
// and the state left behind. OpenDocument tries keys that need no input before it prompts, so an
// empty event log means that no question was needed. After a failed open, the database that was in
// memory is gone too, unsaved logins included; asking to save them first is left to the caller.
// The card path is the exception: it succeeds and touches nothing.
class OpenTest : public DocumentFixture {};

TEST_F(OpenTest, FileWithoutMasterPasswordOpensWithoutPrompt) {
    const std::string path = SavedFile("plain.pwd", "");
    ASSERT_TRUE(m_doc.OpenDocument(path));
    EXPECT_TRUE(m_docUi.events.empty());
    EXPECT_EQ(Logins(), (std::vector<std::string>{"/Mail/ann/pw-mail"}));
    EXPECT_EQ(m_doc.CurrentPath(), path);
    EXPECT_EQ(m_doc.Title(), "plain.pwd");
    EXPECT_EQ(m_views.title, "plain.pwd");
    EXPECT_EQ(m_views.recent, std::vector<std::string>{path});
    EXPECT_EQ(m_options.DatabaseOpen, 1u);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(OpenTest, ThreeWrongAnswersShow1276BetweenPromptsAndLeaveNothing) {
    const std::string path = SavedFile("locked.pwd", "correct horse");
    // One answer for each allowed prompt. After the third, the message carries the stop sign
    // instead of the exclamation mark, and no further prompt follows.
    m_docUi.base.passwords = {"one", "two", "three"};
    const Result<void> opened = m_doc.OpenDocument(path);
    ASSERT_FALSE(opened);
    EXPECT_EQ(m_docUi.events,
              (Events{"prompt", "message 1276 !", "prompt", "message 1276 !", "prompt", "message 1276 stop"}));
    EXPECT_EQ(opened.Code(), qk::kWrongPasswordOrDamaged);
    EXPECT_TRUE(Logins().empty());
    EXPECT_FALSE(m_cipher.HasKey());
    EXPECT_EQ(m_doc.CurrentPath(), "");
    EXPECT_EQ(m_options.DatabaseOpen, 0u);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(OpenTest, RightAnswerOnTheThirdPromptOpens) {
    const std::string path = SavedFile("locked.pwd", "correct horse");
    // The two failed attempts must leave nothing behind that spoils the third, so the login list
    // has to hold exactly the one saved entry.
    m_docUi.base.passwords = {"one", "two", "correct horse"};
    ASSERT_TRUE(m_doc.OpenDocument(path));
    EXPECT_EQ(m_docUi.events, (Events{"prompt", "message 1276 !", "prompt", "message 1276 !", "prompt"}));
    EXPECT_EQ(Logins(), (std::vector<std::string>{"/Mail/ann/pw-mail"}));
    EXPECT_TRUE(m_cipher.HasKey());
}

TEST_F(OpenTest, KeyInForceIsTriedBeforeAnyPrompt) {
    const std::string path = SavedFile("locked.pwd", "correct horse");
    // Set directly on the cipher, as if left over from earlier work, so the file opens although
    // its password is not the default one.
    m_cipher.SetKey("correct horse");
    ASSERT_TRUE(m_doc.OpenDocument(path));
    EXPECT_TRUE(m_docUi.events.empty());
}

TEST_F(OpenTest, CancelledPromptEndsSilently) {
    const std::string path = SavedFile("locked.pwd", "correct horse");
    AddLogin("Unsaved", "u", "p");
    // An empty optional stands for Cancel. It ends the attempt at once, with a code of its own and
    // no message, but the unsaved login is still lost.
    m_docUi.base.passwords = {std::nullopt};
    const Result<void> opened = m_doc.OpenDocument(path);
    EXPECT_FALSE(opened);
    EXPECT_EQ(m_docUi.events, Events{"prompt"});
    EXPECT_EQ(opened.Code(), qk::kOpenPromptCancelled);
    EXPECT_TRUE(Logins().empty());
    EXPECT_FALSE(m_cipher.HasKey());
}

TEST_F(OpenTest, StructuralFailuresShowTheirCode) {
    WriteAll(PathIn("junk.pwd"), std::vector<uint8_t>(64, 0x41));
    struct Case {
        // Both cases expect the same code: a file with unknown content and a path without a file.
        std::string path;
        int32_t result;
    } cases[] = {{PathIn("junk.pwd"), qk::kNotDatabaseFile}, {PathIn("missing.pwd"), qk::kNotDatabaseFile}};
    for (const Case& c : cases) {
        // Each case must start from an empty log, since the comparison covers the whole of it.
        m_docUi.events.clear();
        EXPECT_FALSE(m_doc.OpenDocument(c.path)) << c.path;
        EXPECT_EQ(m_docUi.events, Events{"message " + std::to_string(c.result) + " stop"}) << c.path;
        EXPECT_FALSE(m_cipher.HasKey());
    }
}

TEST_F(OpenTest, OldFormatFileConvertedOrDeclined) {
    WriteLegacyOldFile("old.pwd");

    // Declining the conversion counts as a failed open: the unsaved login goes and no key stays,
    // just as after a wrong password.
    m_docUi.base.answers = {false};
    AddLogin("Unsaved", "u", "p");
    EXPECT_FALSE(m_doc.OpenDocument(PathIn("old.pwd")));
    EXPECT_EQ(m_docUi.events, Events{"yes/no 3420"});
    EXPECT_TRUE(Logins().empty());
    EXPECT_FALSE(m_cipher.HasKey());

    m_docUi.base.answers = {true};
    ASSERT_TRUE(m_doc.OpenDocument(PathIn("old.pwd")));
    // The converted login lands in a folder named Import, not in the unnamed one that holds the
    // fixture's own logins.
    EXPECT_EQ(Logins(), (std::vector<std::string>{"Import/Legacy/lee/old-pw"}));
}

TEST_F(OpenTest, CardPathSucceedsAndChangesNothing) {
    AddLogin("Kept", "k", "p");
    m_db.SetModified(1);
    EXPECT_TRUE(m_doc.OpenDocument(qk::doc::kCardPath));
    EXPECT_TRUE(m_docUi.events.empty());
    EXPECT_EQ(Logins().size(), 1u);
    // The flag and the login survive together, so success for this path must not be read as a
    // database having been loaded.
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_doc.CurrentPath(), "");
}

}  // namespace

}  // namespace qk
