// Destroy database file: three flushed overwrite passes, then close and
// delete, reported step by step.

#include <unistd.h>

#include "document_fixture.h"
#include "rsc/command_ids.h"
#include "rsc/string_ids.h"

namespace {

using Step = std::pair<uint32_t, int>;

class DestroyTest : public DocumentFixture {
protected:
    std::vector<Step> Steps() const {
        std::vector<Step> out;
        for (const auto& step : m_docUi.progress) {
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
    EXPECT_EQ(ReadAll(witness), std::vector<uint8_t>(original.size(), 0x00));
    EXPECT_EQ(Steps(), (std::vector<Step>{{1825, 10}, {1819, 25}, {1820, 40}, {1821, 55}, {1822, 65}, {1823, 80},
                                          {1824, 100}}));
    EXPECT_EQ(m_docUi.pauses, (std::vector<int>{200, 200, 200, 200}));
    EXPECT_EQ(m_docUi.closeAfterMs, 4000);
    // The database was closed first.
    EXPECT_EQ(m_doc.CurrentPath(), "");
    EXPECT_TRUE(Logins().empty());
    EXPECT_FALSE(m_cipher.HasKey());
    EXPECT_TRUE(m_docUi.base.messages.empty());
}

TEST_F(DestroyTest, EmptyFileSkipsThePassesButIsDeleted) {
    const std::string path = SavedFile("e.pwd", "");
    ASSERT_TRUE(m_doc.OpenDocument(path));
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
    EXPECT_TRUE(m_docUi.progress.empty());
}

TEST_F(DestroyTest, VanishedFileIsReportedNotDone) {
    const std::string path = SavedFile("v.pwd", "");
    ASSERT_TRUE(m_doc.OpenDocument(path));
    std::filesystem::remove(path);
    EXPECT_FALSE(m_doc.OnDestroyDatabaseFile());
    EXPECT_EQ(m_docUi.MessageIds(), std::vector<uint32_t>{qk::ids::kMsgDestroyFailed});
    EXPECT_EQ(Steps(), (std::vector<Step>{{1825, 10}}));
}

}  // namespace
