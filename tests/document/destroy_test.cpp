// Destroy database file: three flushed overwrite passes, then close and
// delete, reported step by step.

#include <fcntl.h>
#include <unistd.h>

#include "document_fixture.h"
#include "rsc/command_ids.h"
#include "rsc/string_ids.h"

namespace qk {

namespace {

using Step = std::pair<uint32_t, int>;

// Runs the destroy command on real files and checks what each overwrite pass leaves on disk, which
// steps are reported, and what remains after a failure or a refusal. Steps() turns the progress
// lines recorded by the scripted interface into pairs of string id and percentage, which the tests
// compare as a whole. CFlushWitness stands in for the file operations, to look at the file at
// every flush or to make a chosen write fail. The file has to be opened in the document before it
// can be destroyed.
class DestroyTest : public DocumentFixture {
protected:
    std::vector<Step> Steps() const {
        std::vector<Step> out;
        for (const auto& step : m_docUi.progress) {
            // Stays 0 when no string matches, so an unknown progress line shows up in the
            // comparison instead of being dropped.
            uint32_t id = 0;
            for (uint32_t candidate = qk::ids::kDestroyOverwriteAA; candidate <= qk::ids::kDestroyStarting; ++candidate)
                if (qk::LoadString(candidate) == step.line) id = candidate;
            out.emplace_back(id, step.percent);
        }
        return out;
    }
};

TEST_F(DestroyTest, OverwritesThreeTimesThenDeletes) {
    const std::string path = SavedFile("d.pwd", "");
    ASSERT_TRUE(m_doc.OpenDocument(path));
    const auto original = ReadAll(path);
    // A second name for the same inode shows what the passes left on it.
    const std::string witness = PathIn("witness");
    ASSERT_EQ(::link(path.c_str(), witness.c_str()), 0);

    ASSERT_TRUE(m_doc.OnCommand(qk::cmd::kDestroyDatabaseFile));
    EXPECT_FALSE(std::filesystem::exists(path));
    // The link keeps the content reachable after the delete. The unchanged length shows that the
    // file was overwritten in place and not cut short, and the zeros come from the last pass.
    EXPECT_EQ(ReadAll(witness), std::vector<uint8_t>(original.size(), 0x00));
    EXPECT_EQ(Steps(),
              (std::vector<Step>{{1825, 10}, {1819, 25}, {1820, 40}, {1821, 55}, {1822, 65}, {1823, 80}, {1824, 100}}));
    EXPECT_EQ(m_docUi.pauses, (std::vector<int>{200, 200, 200, 200}));
    EXPECT_EQ(m_docUi.closeAfterMs, 4000);
    // The database was closed first.
    EXPECT_EQ(m_doc.CurrentPath(), "");
    EXPECT_TRUE(Logins().empty());
    EXPECT_FALSE(m_cipher.HasKey());
    EXPECT_TRUE(m_docUi.base.messages.empty());
}

// Passes the calls on, and at every flush notes what the file holds, read
// through a descriptor of its own; it can also make the n-th write fail.
class CFlushWitness : public IFileOps {
public:
    // A separate read-only descriptor leaves the file position of the writing one alone and stays
    // valid after the name is deleted.
    explicit CFlushWitness(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY)) {}
    ~CFlushWitness() override { ::close(m_fd); }
    ssize_t Write(int fd, const void* data, size_t size) override {
        // Counts before comparing, so the first write is number 1 and the default of -1 never
        // matches. The failing call writes nothing.
        if (++writes == failAtWrite) return -1;
        return PosixFileOps().Write(fd, data, size);
    }
    int Sync(int fd) override {
        // The real flush comes first, so the snapshot shows the file as it stands once the flush
        // has returned.
        const int result = PosixFileOps().Sync(fd);
        std::vector<uint8_t> now(size_t(::lseek(m_fd, 0, SEEK_END)));
        EXPECT_EQ(::pread(m_fd, now.data(), now.size(), 0), ssize_t(now.size()));
        flushed.push_back(now);
        return result;
    }
    int writes = 0;
    int failAtWrite = -1;
    std::vector<std::vector<uint8_t>> flushed;

private:
    int m_fd;
};

TEST_F(DestroyTest, EachPassIsFlushedBeforeTheNextBegins) {
    const std::string path = SavedFile("f.pwd", "");
    ASSERT_TRUE(m_doc.OpenDocument(path));
    const size_t size = ReadAll(path).size();
    CFlushWitness witness(path);
    m_doc.SetFileOps(&witness);
    ASSERT_TRUE(m_doc.OnDestroyDatabaseFile());
    // Exactly three snapshots, each uniform over the whole length. A pass that began before the
    // previous one was flushed would show mixed bytes or a missing entry.
    EXPECT_EQ(witness.flushed,
              (std::vector<std::vector<uint8_t>>{std::vector<uint8_t>(size, 0xAA), std::vector<uint8_t>(size, 0x55),
                                                 std::vector<uint8_t>(size, 0x00)}));
    // Each pass writes blocks of 16 bytes, the last one possibly shorter: 40 bytes would take (40
    // + 15) / 16 = 3 writes per pass, 9 in all.
    EXPECT_EQ(witness.writes, int(3 * ((size + 15) / 16)));
}

TEST_F(DestroyTest, FailedWriteStopsBeforeDeletingAndIsReported) {
    const std::string path = SavedFile("w.pwd", "");
    ASSERT_TRUE(m_doc.OpenDocument(path));
    CFlushWitness witness(path);
    witness.failAtWrite = 2;
    m_doc.SetFileOps(&witness);
    EXPECT_FALSE(m_doc.OnDestroyDatabaseFile());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(m_docUi.MessageIds(), std::vector<uint32_t>{qk::ids::kMsgDestroyFailed});
    // The report ends at 25 percent: the later passes, the close and the delete are never
    // announced.
    EXPECT_EQ(Steps(), (std::vector<Step>{{1825, 10}, {1819, 25}}));
}

TEST_F(DestroyTest, EmptyFileSkipsThePassesButIsDeleted) {
    const std::string path = SavedFile("e.pwd", "");
    ASSERT_TRUE(m_doc.OpenDocument(path));
    // Emptied after opening, because an empty file could not be opened as a database.
    WriteAll(path, {});
    ASSERT_TRUE(m_doc.OnDestroyDatabaseFile());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(Steps(), (std::vector<Step>{{1825, 10}, {1822, 65}, {1823, 80}, {1824, 100}}));
}

TEST_F(DestroyTest, DeclinedConfirmationKeepsEverything) {
    const std::string path = SavedFile("k.pwd", "");
    ASSERT_TRUE(m_doc.OpenDocument(path));
    m_docUi.destroyConfirmed = false;
    EXPECT_FALSE(m_doc.OnDestroyDatabaseFile());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(m_doc.CurrentPath(), path);
    // Without progress lines, the question must have come before the first step.
    EXPECT_TRUE(m_docUi.progress.empty());
}

TEST_F(DestroyTest, VanishedFileIsReportedNotDone) {
    const std::string path = SavedFile("v.pwd", "");
    ASSERT_TRUE(m_doc.OpenDocument(path));
    std::filesystem::remove(path);
    EXPECT_FALSE(m_doc.OnDestroyDatabaseFile());
    EXPECT_EQ(m_docUi.MessageIds(), std::vector<uint32_t>{qk::ids::kMsgDestroyFailed});
    // The start is reported before the file turns out to be missing, and no step claiming a delete
    // follows.
    EXPECT_EQ(Steps(), (std::vector<Step>{{1825, 10}}));
}

}  // namespace

}  // namespace qk
