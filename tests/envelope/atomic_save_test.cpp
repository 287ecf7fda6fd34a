// A save that fails half way leaves the previous file readable and unchanged.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "common/result_codes.h"
#include "envelope/FileEnvelope.h"
#include "envelope/KdfCost.h"
#include "rsc/string_ids.h"
#include "storage_fixture.h"

namespace qk {

using namespace qk::storage;

namespace {

// Lets `budget` bytes through, then fails (or kills the process).
class CFailingFileOps : public IFileOps {
public:
    // kWriteError and kKillProcess act once the budget is spent; kSyncError ignores the budget,
    // lets all the data through and fails the flush.
    enum class Mode { kWriteError, kSyncError, kKillProcess };
    CFailingFileOps(Mode mode, size_t budget) : m_mode(mode), m_budget(budget) {}

    ssize_t Write(int fd, const void* data, size_t size) override {
        if (m_mode == Mode::kSyncError) return PosixFileOps().Write(fd, data, size);
        if (m_budget == 0) {
            // SIGKILL cannot be caught, so no destructor or cleanup code of the saving process
            // runs after this point, just as in a crash.
            if (m_mode == Mode::kKillProcess) ::kill(::getpid(), SIGKILL);
            errno = ENOSPC;
            return -1;
        }
        // Short writes: the writer must go on with the rest.
        const size_t n = std::min({size, m_budget, size_t(7)});
        // A budget of 10 lets through 7 bytes, then 3, and the third call fails.
        m_budget -= n;
        return PosixFileOps().Write(fd, data, n);
    }
    int Sync(int fd) override {
        // By now the data was written without an error, so only a save that checks the result of
        // the flush can notice.
        if (m_mode == Mode::kSyncError) {
            errno = EIO;
            return -1;
        }
        return PosixFileOps().Sync(fd);
    }

private:
    Mode m_mode;
    size_t m_budget;
};

// Puts a file with the old password on disk, then gives the database other contents without saving
// them. A save that got through when it should have failed would therefore change the file's
// bytes.
class AtomicSaveTest : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        AddLogin("Mail", "ann", "old password");
        // The key has to be in force before the save, which would otherwise ask for a password.
        m_cipher.SetKey(std::string_view("master"));
        m_path = PathIn("db.pwd");
        ASSERT_EQ(SaveFile(m_context, m_path).Code(), qk::kOk);
        m_before = ReadAll(m_path);
        m_db.Reset();
        AddLogin("Mail", "ann", "new password");
        AddLogin("Bank", "bob", "more");
    }

    // The previous file is byte for byte the same, still opens, and no
    // temporary file is left beside it.
    void ExpectPreviousFileIntact(bool allowLeftover = false) {
        EXPECT_EQ(ReadAll(m_path), m_before);
        size_t files = 0;
        // Counts whatever lies in the folder, so the strict check works only while the database is
        // the one thing the test has put there.
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(m_path).parent_path())) {
            (void)e;
            ++files;
        }
        if (!allowLeftover) {
            EXPECT_EQ(files, 1u);
        }
        // Afterwards the database holds the old contents again, so a caller that goes on to save
        // must first add its changes anew.
        m_db.Reset();
        EXPECT_EQ(LoadFile(m_context, m_path).Code(), qk::kOk);
        EXPECT_EQ(Logins(), std::vector<std::string>{"/Mail/ann/old password"});
    }

    std::string m_path;
    std::vector<uint8_t> m_before;
};

}  // namespace

TEST_F(AtomicSaveTest, WriteErrorHalfWayKeepsThePreviousFile) {
    // Fails before the first byte, after two short writes (7 + 3), and about half way through.
    for (size_t budget : {size_t(0), size_t(10), m_before.size() / 2}) {
        CFailingFileOps ops(CFailingFileOps::Mode::kWriteError, budget);
        m_context.fileOps = &ops;
        EXPECT_EQ(SaveFile(m_context, m_path).Code(), qk::kSaveFailure) << budget;
        // `ops` dies at the end of each pass, so the context must let go of it before then.
        m_context.fileOps = nullptr;
        ExpectPreviousFileIntact();
        // The check above has loaded the old contents; this makes the next save differ from the
        // file again.
        AddLogin("Bank", "bob", "more");
    }
}

TEST_F(AtomicSaveTest, FailedFlushKeepsThePreviousFile) {
    // The budget of 0 plays no part in this mode.
    CFailingFileOps ops(CFailingFileOps::Mode::kSyncError, 0);
    m_context.fileOps = &ops;
    EXPECT_EQ(SaveFile(m_context, m_path).Code(), qk::kSaveFailure);
    m_context.fileOps = nullptr;
    ExpectPreviousFileIntact();
}

namespace {

// A save of the whole database killed half way through its write.
void KillSaveHalfWay(CStorageContext& context, const std::string& path, size_t fileSize) {
    // The kill takes down the whole process, so the save runs in a child and the test itself lives
    // on to look at the files.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Half the old size must be less than what the new save writes. If the budget covered the
        // whole write, the child would exit normally and the WIFSIGNALED check below would fail.
        CFailingFileOps ops(CFailingFileOps::Mode::kKillProcess, fileSize / 2);
        context.fileOps = &ops;
        SaveFile(context, path);
        ::_exit(0);  // not reached: the write kills the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

// The same, with the file in the hardened format.
class HardenedAtomicSaveTest : public AtomicSaveTest {
protected:
    void SetUp() override {
        // Cost and format must be set before the base SetUp, because that already saves the first
        // file.
        qk::storage::OverrideKdfCost({64, 1, 1});
        m_context.saveFormat = qk::storage::FileFormat::kHardened;
        AtomicSaveTest::SetUp();
    }
};

}  // namespace

TEST_F(AtomicSaveTest, ProcessKilledDuringTheWriteKeepsThePreviousFile) {
    KillSaveHalfWay(m_context, m_path, m_before.size());
    // The half-written temporary stays behind (nobody could remove it), but
    // the database file is untouched.
    ExpectPreviousFileIntact(true);
}

TEST_F(HardenedAtomicSaveTest, ProcessKilledDuringTheWriteKeepsThePreviousFile) {
    KillSaveHalfWay(m_context, m_path, m_before.size());
    ExpectPreviousFileIntact(true);
}

TEST_F(AtomicSaveTest, SuccessfulSaveReplacesTheFileAndKeepsItsModeAndLinks) {
    // Differs from the 0600 a new file gets, so the check below shows that the mode was carried
    // over from the old file.
    ASSERT_EQ(::chmod(m_path.c_str(), 0640), 0);
    const std::string link = PathIn("link.pwd");
    std::filesystem::create_symlink(m_path, link);
    // Saves through the link: the file it points to is replaced and the link stays. Renaming a new
    // file onto the link's own path would turn the link into a plain file.
    EXPECT_EQ(SaveFile(m_context, link).Code(), qk::kOk);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // The database holds other logins than the file did, so changed bytes here prove the save
    // reached the target of the link.
    EXPECT_NE(ReadAll(m_path), m_before);
    struct stat st;
    ASSERT_EQ(::stat(m_path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    const std::string fresh = PathIn("fresh.pwd");
    EXPECT_EQ(SaveFile(m_context, fresh).Code(), qk::kOk);
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a new database file is private to its owner";
}

// A file made read-only (also through a link to it) is not replaced, for root too.
TEST_F(AtomicSaveTest, AReadOnlyFileIsNotReplaced) {
    const std::string link = PathIn("ro-link.pwd");
    std::filesystem::create_symlink(m_path, link);
    // The kernel lets root write whatever the mode says, so the refusal has to come from the mode
    // bits and not from a failed open.
    for (mode_t mode : {0400, 0444, 0000}) {
        ASSERT_EQ(::chmod(m_path.c_str(), mode), 0);
        for (const std::string& path : {m_path, link}) {
            EXPECT_EQ(SaveFile(m_context, path).Code(), kSaveFailure) << std::oct << mode << " " << path;
            EXPECT_EQ(ReadAll(m_path), m_before);
            struct stat st;
            ASSERT_EQ(::stat(m_path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, mode);
        }
    }
    // With the owner's write bit back the same save succeeds, so the mode alone caused the
    // refusals.
    ASSERT_EQ(::chmod(m_path.c_str(), 0600), 0);
    EXPECT_EQ(SaveFile(m_context, m_path).Code(), qk::kOk);
}

namespace {

// Counts all entries of the folder, symbolic links as well as regular files; the iterator itself
// leaves out "." and "..".
size_t FilesIn(const std::string& folder) {
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        (void)e;
        ++files;
    }
    return files;
}

TEST_F(AtomicSaveTest, StaleSaveCopiesGoAtTheNextOpenOrSaveButNotOneBeingWritten) {
    const std::string folder = std::filesystem::path(m_path).parent_path().string();
    // A save killed half way leaves its copy; the next open removes it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CFailingFileOps ops(CFailingFileOps::Mode::kKillProcess, m_before.size() / 2);
        m_context.fileOps = &ops;
        SaveFile(m_context, m_path);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The database and the half-written copy.
    ASSERT_EQ(FilesIn(folder), 2u);
    m_db.Reset();
    EXPECT_EQ(LoadFile(m_context, m_path).Code(), qk::kOk);
    EXPECT_EQ(FilesIn(folder), 1u);

    // A copy a running save holds, and names that are no copy of ours, stay.
    const std::string held = folder + "/.db.pwd.saving-HELD01";
    // An flock belongs to the open descriptor, and a second open of the same file conflicts with
    // it even inside one process. The test can therefore play the other, still running save by
    // itself.
    const int fd = ::open(held.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // Three entries that must survive: one with seven characters after the dash where HELD01 has
    // six, one that carries another database's name, and one whose name fits but which is a
    // symbolic link.
    WriteAll(folder + "/.db.pwd.saving-LONGER7", {1});
    WriteAll(folder + "/.other.pwd.saving-ABCDEF", {1});
    std::filesystem::create_symlink(m_path, folder + "/.db.pwd.saving-LINK01");
    EXPECT_EQ(SaveFile(m_context, m_path).Code(), qk::kOk);
    EXPECT_TRUE(std::filesystem::exists(held));
    // The database, the held copy and the three entries that are no copy of it.
    EXPECT_EQ(FilesIn(folder), 5u);
    ::close(fd);  // that save ended without cleaning up
    // Closing the descriptor released the lock, so the next save may remove the copy: 5 entries
    // become 4.
    EXPECT_EQ(SaveFile(m_context, m_path).Code(), qk::kOk);
    EXPECT_FALSE(std::filesystem::exists(held));
    EXPECT_EQ(FilesIn(folder), 4u);
}

TEST_F(AtomicSaveTest, AFileOthersCanChangeIsPointedOutOnceAndTheSaveTakesTheirRightsAway) {
    // Set-user-ID and set-group-ID, everything for the owner, read and write for the group and for
    // others.
    ASSERT_EQ(::chmod(m_path.c_str(), 06766), 0);
    m_db.Reset();
    EXPECT_EQ(LoadFile(m_context, m_path).Code(), qk::kOk);
    // The second load of the same file must add no message, so the count below stays at 1.
    EXPECT_EQ(LoadFile(m_context, m_path).Code(), qk::kOk);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].id, qk::ids::kMsgOthersCanChangeFile);
    EXPECT_NE(m_ui.messages[0].text.find(m_path), std::string::npos) << m_ui.messages[0].text;
    EXPECT_EQ(SaveFile(m_context, m_path).Code(), qk::kOk);
    struct stat st;
    ASSERT_EQ(::stat(m_path.c_str(), &st), 0);
    // Group and others lose write and both set-ID bits go, while the read bits and the owner's
    // rights stay: 06766 becomes 0744.
    EXPECT_EQ(st.st_mode & 07777, 0744u);

    // A private file says nothing.
    const std::string other = PathIn("private.pwd");
    // Created as a new file, so its mode is 0600 and the load has nothing to point out.
    EXPECT_EQ(SaveFile(m_context, other).Code(), qk::kOk);
    EXPECT_EQ(LoadFile(m_context, other).Code(), qk::kOk);
    EXPECT_EQ(m_ui.messages.size(), 1u);
}

}  // namespace

}  // namespace qk
