// Command enabling, the Open and Import commands, smart-card storage, the
// busy counter and pause flag, and the debug storage commands.

#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>

#include "document_fixture.h"
#include "stream/PwdStream.h"
#include "rsc/command_ids.h"
#include "rsc/string_ids.h"

namespace qk {

namespace {

using Events = std::vector<std::string>;
namespace cmd = qk::cmd;

// Drives the document through its command ids and handlers and checks which commands are enabled,
// which dialogs and messages appear, and what ends up in the database, the options and on disk.
// The fixture's scripted interface supplies the answers, queued before a command runs, and logs
// each dialog or message as a text event. Tests compare that log as a whole, so a missing, extra
// or misplaced dialog fails them. Storage on the smart card is simulated through
// m_options.CurrentStorageDev alone.
class CommandsTest : public DocumentFixture {};

// Covers three states in one run, since each builds on the one before: nothing open, a file open,
// then card storage chosen with that file still open.
TEST_F(CommandsTest, EnablingFollowsTheFileState) {
    struct Expect {
        uint32_t command;
        // Expected enabled state per column. kSave and kSaveToolbar differ without a file: the
        // menu command stays enabled there, while the toolbar one does not.
        bool noFile, fileOpen, card;
    } table[] = {
        {cmd::kOpenDatabase, true, false, false},
        {cmd::kOpenDatabaseToolbar, true, false, false},
        {cmd::kSave, true, true, true},
        {cmd::kSaveToolbar, false, true, true},
        {cmd::kSaveAs, true, true, true},
        {cmd::kCloseDatabase, false, true, true},
        {cmd::kCloseDatabaseAlways, true, true, true},
        {cmd::kCloseDatabaseAlways2, true, true, true},
        {cmd::kChangeMasterPassword, false, true, false},
        {cmd::kDestroyDatabaseFile, false, true, false},
        {cmd::kPauseAutoLogin, true, true, true},
        {cmd::kImportOldFormat, true, true, true},
        {cmd::kDebugWriteTestStorage, true, true, true},
        {cmd::kDebugReadTestStorage, true, true, true},
        {cmd::kFillLogin, false, false, false},
    };
    // The pointer to member picks the column, so one table serves all three states. A command for
    // which State returns no value counts as disabled, which lets kFillLogin share the table.
    auto check = [&](const char* state, bool Expect::*column) {
        for (const Expect& e : table)
            EXPECT_EQ(m_doc.Commands().State(e.command).value_or(qk::CommandState{false}).enabled, e.*column)
                << state << " " << e.command;
    };
    check("no file", &Expect::noFile);
    ASSERT_TRUE(m_doc.OpenDocument(SavedFile("e.pwd", "")));
    check("file open", &Expect::fileOpen);
    // The file stays open here, so the changes come from the storage device alone: changing the
    // master password and destroying the file go from enabled to disabled.
    m_options.CurrentStorageDev = qk::kStorageSmartCard;
    check("card", &Expect::card);
}

TEST_F(CommandsTest, OpenIsRefusedWhileAFileIsOpenAndCloseComesFirst) {
    const std::string path = SavedFile("o.pwd", "");
    ASSERT_TRUE(m_doc.OpenDocument(path));
    EXPECT_FALSE(m_doc.OnCommand(cmd::kOpenDatabase));
    // An empty log shows that the refusal comes before any save prompt or file dialog.
    EXPECT_TRUE(m_docUi.events.empty());
    ASSERT_TRUE(m_doc.OnCommand(cmd::kCloseDatabase));
    EXPECT_EQ(m_options.DatabaseOpen, 0u);
    EXPECT_TRUE(m_doc.Commands().State(cmd::kOpenDatabase)->enabled);
}

TEST_F(CommandsTest, OpenCommandRetriesTheDialogAndRemembersTheDefault) {
    const std::string good = SavedFile("good.pwd", "");
    WriteAll(PathIn("bad.pwd"), std::vector<uint8_t>(40, 1));
    m_options.DefFilePath = PathIn("default.pwd");
    // One answer per round: an empty path brings message 1279, the damaged file 1274, and both
    // lead back to the dialog; the good file ends the loop.
    m_docUi.fileAnswers = {CFileDialogAnswer{"", true}, CFileDialogAnswer{PathIn("bad.pwd"), true},
                           CFileDialogAnswer{good, true}};
    ASSERT_TRUE(m_doc.OnCommand(cmd::kOpenDatabase));
    EXPECT_EQ(m_docUi.events, (Events{"file", "message 1279 !", "file", "message 1274 stop", "file"}));
    const CFileDialogRequest& first = m_docUi.fileRequests.at(0);
    EXPECT_EQ(first.titleId, qk::ids::kTitleOpenDatabase);
    EXPECT_EQ(first.initialName, PathIn("default.pwd"));
    EXPECT_TRUE(first.showOpenByDefault && first.openByDefaultChecked);
    EXPECT_EQ(m_doc.CurrentPath(), good);
    EXPECT_EQ(m_options.OpenToDef, 1u);
    // The chosen file replaces default.pwd because the last answer had the open-by-default box
    // ticked.
    EXPECT_EQ(m_options.DefFilePath, good);
}

TEST_F(CommandsTest, OpenCommandAsksToSaveFirstAndStopsOnCancel) {
    AddLogin("Unsaved", "u", "p");
    m_db.SetModified(1);
    m_options.AutoSave = 1;  // flag 1: asks even so
    EXPECT_FALSE(m_doc.OnFileOpen());
    // No "file" event follows the save question, so the file dialog was never reached and the
    // unsaved login survives.
    EXPECT_EQ(m_docUi.events, Events{"save? 1280"});
    EXPECT_EQ(Logins().size(), 1u);
}

TEST_F(CommandsTest, InitialNameIsCutTo259Characters) {
    // The path is 301 characters long, one slash and 300 letters, so 42 are dropped.
    m_options.DefFilePath = "/" + std::string(300, 'd');
    EXPECT_FALSE(m_doc.OnFileOpen());
    EXPECT_EQ(m_docUi.fileRequests.at(0).initialName.size(), 259u);
}

TEST_F(CommandsTest, CardStorageMakesTheFileCommandsDoNothing) {
    AddLogin("Kept", "k", "p");
    m_db.SetModified(1);
    m_options.CurrentStorageDev = qk::kStorageSmartCard;
    EXPECT_FALSE(m_doc.OnFileOpen());
    EXPECT_FALSE(m_doc.OnFileSave());
    EXPECT_FALSE(m_doc.OnChangeMasterPassword());
    EXPECT_FALSE(m_doc.OnDestroyDatabaseFile());
    EXPECT_TRUE(m_docUi.events.empty());
    // Saving to the card path reports success yet creates no file and leaves the modified flag
    // set, so a true result here does not mean that the changes were stored.
    EXPECT_TRUE(m_doc.SaveDocument(qk::doc::kCardPath));
    EXPECT_FALSE(std::filesystem::exists(qk::doc::kCardPath));
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(Logins().size(), 1u);
}

TEST_F(CommandsTest, BusyCounterAndPauseFlag) {
    EXPECT_EQ(m_doc.BusyCount(), 0u);
    m_doc.RaiseBusy();
    m_doc.RaiseBusy();
    // Two raises and one lower leave 1, so the raises are counted, not merged into a flag.
    m_doc.LowerBusy();
    EXPECT_EQ(m_doc.BusyCount(), 1u);
    m_doc.LowerBusy();
    m_doc.LowerBusy();  // never below zero
    EXPECT_EQ(m_doc.BusyCount(), 0u);

    EXPECT_FALSE(m_doc.Commands().State(cmd::kPauseAutoLogin)->checked);
    ASSERT_TRUE(m_doc.OnCommand(cmd::kPauseAutoLogin));
    EXPECT_TRUE(m_doc.AutoLoginPaused());
    EXPECT_TRUE(m_doc.Commands().State(cmd::kPauseAutoLogin)->checked);
    ASSERT_TRUE(m_doc.OnCommand(cmd::kPauseAutoLogin));
    EXPECT_FALSE(m_doc.AutoLoginPaused());
}

TEST_F(CommandsTest, DebugStorageWritesPlainAndPackedStreamsOwnerOnly) {
    AddLogin("Mail", "ann", "pw-mail");
    m_cipher.SetKey("untouched");
    // Copied before the commands run, so that the last check can show that neither the debug write
    // nor the debug read changed the key.
    const std::string keyText(m_cipher.KeyText());
    ASSERT_TRUE(m_doc.OnCommand(cmd::kDebugWriteTestStorage));
    EXPECT_EQ(m_db.Path(), "DebugDirect");
    EXPECT_FALSE(m_doc.IsModified());

    const auto plain = ReadAll(PathIn("TestStorage.pwd"));
    const auto packed = ReadAll(PathIn("TestStoragePk.pwd"));
    ASSERT_GE(plain.size(), 4u);
    // The stream starts with the bytes 0x41 0x84, low byte first, which gives 0x8441.
    EXPECT_EQ(plain[0] | plain[1] << 8, 0x8441);
    std::vector<uint8_t> inflated(plain.size());
    // Holds the buffer's capacity on the way in and the unpacked length on the way out. With a
    // buffer of exactly the plain size, a longer stream makes uncompress fail, and the resize
    // below exposes a shorter one.
    uLongf inflatedSize = inflated.size();
    ASSERT_EQ(uncompress(inflated.data(), &inflatedSize, packed.data(), packed.size()), Z_OK);
    inflated.resize(inflatedSize);
    EXPECT_EQ(inflated, plain);
    for (const char* name : {"TestStorage.pwd", "TestStoragePk.pwd"}) {
        struct stat info {};
        ASSERT_EQ(::stat(PathIn(name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }

    // Empties the database and changes its path, so that the login and the path found afterwards
    // must come from the debug read.
    m_db.Reset();
    m_db.SetPath("other");
    ASSERT_TRUE(m_doc.OnCommand(cmd::kDebugReadTestStorage));
    EXPECT_EQ(Logins(), (std::vector<std::string>{"/Mail/ann/pw-mail"}));
    EXPECT_EQ(m_db.Path(), "DebugDirect");
    EXPECT_GE(m_views.updates, 1);
    EXPECT_EQ(m_cipher.KeyText(), keyText);
}

TEST_F(CommandsTest, DebugWriteOfCountsBeyondSixteenBitsReports1278AndWritesNothing) {
    // 65535 folders without a root: loading adds one, and 65536 has no u16 count.
    const std::vector<uint8_t> bytes = {0x41, 0x84, 0x00, 0x00, 0xFF, 0xFF};
    CPwdStream stream(bytes.data(), bytes.size());
    // The stream ends right after the folder count, and the load still has to succeed; otherwise
    // the write below would have no oversized count to refuse.
    ASSERT_TRUE(m_db.Load(stream));
    ASSERT_EQ(m_db.FolderCount(qk::kKindApp), 65536);

    EXPECT_FALSE(m_doc.OnCommand(cmd::kDebugWriteTestStorage));
    EXPECT_EQ(m_docUi.events, Events{"message 1278 stop"});
    EXPECT_FALSE(std::filesystem::exists(PathIn("TestStorage.pwd")));
    // The packed file is missing as well, so the refusal leaves no half-finished pair behind.
    EXPECT_FALSE(std::filesystem::exists(PathIn("TestStoragePk.pwd")));
    EXPECT_EQ(m_db.FolderCount(qk::kKindApp), 65536);
}

TEST_F(CommandsTest, DebugReadWithoutAFileOrOfADamagedStreamReportsAndKeepsTheDatabase) {
    AddLogin("Kept", "k", "p");
    // The folder holds no TestStorage.pwd yet, which gives the same message 1277 as the damaged
    // stream further down.
    EXPECT_FALSE(m_doc.OnDebugReadTestStorage());
    EXPECT_EQ(m_docUi.events, Events{"message 1277 stop"});
    EXPECT_EQ(Logins().size(), 1u);

    // One application folder that claims the web kind.
    WriteAll(PathIn("TestStorage.pwd"),
             {0x41, 0x84, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00});
    EXPECT_FALSE(m_doc.OnDebugReadTestStorage());
    EXPECT_EQ(m_docUi.events, (Events{"message 1277 stop", "message 1277 stop"}));
    // A stream that fails to load must not cost the user the database in memory.
    EXPECT_EQ(Logins(), (std::vector<std::string>{"/Kept/k/p"}));
}

TEST_F(CommandsTest, ImportCommandAddsFoldersImportAndImport1) {
    WriteLegacyOldFile("old.pwd");
    // The same file is imported twice to force a name clash: the second import gets its own folder
    // Import[1] instead of being merged into Import. The third answer names a file that does not
    // exist.
    m_docUi.fileAnswers = {CFileDialogAnswer{PathIn("old.pwd"), false}, CFileDialogAnswer{PathIn("old.pwd"), false},
                           CFileDialogAnswer{PathIn("missing.pwd"), false}};
    ASSERT_TRUE(m_doc.OnCommand(cmd::kImportOldFormat));
    ASSERT_TRUE(m_doc.OnCommand(cmd::kImportOldFormat));
    EXPECT_EQ(Logins(), (std::vector<std::string>{"Import/Legacy/lee/old-pw", "Import[1]/Legacy/lee/old-pw"}));
    EXPECT_FALSE(m_docUi.fileRequests.at(0).showOpenByDefault);

    EXPECT_FALSE(m_doc.OnImportOldFile());
    // The list holds this one id, so the two successful imports showed no message.
    EXPECT_EQ(m_docUi.MessageIds(), std::vector<uint32_t>{1274});
}

}  // namespace

}  // namespace qk
