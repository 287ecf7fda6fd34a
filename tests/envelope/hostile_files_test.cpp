// Opening what is no database: a FIFO, a folder, a device, a symlink loop, a
// 2 GiB file of zeros, and files whose sizes and counts claim gigabytes. Each
// is refused at once with 1274 or 1276 and the open database stays as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../common/hostile_paths.h"
#include "common/result_codes.h"
#include "envelope/FileEnvelope.h"
#include "storage_fixture.h"

namespace qk {

namespace {

class HostileFiles : public StorageFixture {
protected:
    int32_t Load(const std::string& path) {
        m_cipher.SetKey("");
        const int32_t result = qk::storage::LoadFile(m_context, path).Code();
        m_cipher.ClearKey();
        return result;
    }
};

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

TEST_F(HostileFiles, EachIsRefusedAndTheOpenDatabaseStays) {
    AddLogin("Mail", "ann", "pw");
    const std::vector<std::string> before = Logins();

    // A real file's header, then sizes no file can have.
    m_cipher.SetKey("");
    ASSERT_EQ(qk::storage::SaveFile(m_context, PathIn("real.pwd")).Code(), qk::kOk);
    m_cipher.ClearKey();
    const std::vector<uint8_t> real = ReadAll(PathIn("real.pwd"));
    ASSERT_GT(real.size(), 40u);
    const uint32_t headerLength = uint32_t(real[0]) | uint32_t(real[1]) << 8;
    std::vector<uint8_t> absurd(real.begin(), real.begin() + 4 + headerLength);
    PutLe32(absurd, 0xFFFFFFF0);  // padded length: 4 GiB
    PutLe32(absurd, 0xFFFFFFE0);  // compressed
    PutLe32(absurd, 0xFFFFFFFF);  // plain
    WriteAll(PathIn("absurd.pwd"), absurd);
    std::vector<uint8_t> wrongLength = {0xFF, 0xFF, 0xFF, 0xFF};  // a 4 GiB header text
    WriteAll(PathIn("header.pwd"), wrongLength);

    auto cases = HostilePaths(PathIn(""));
    ASSERT_EQ(cases.size(), 5u);
    cases.push_back({"4 GiB sizes", PathIn("absurd.pwd")});
    cases.push_back({"4 GiB header", PathIn("header.pwd")});
    for (const auto& [what, path] : cases) {
        EXPECT_EQ(Load(path), qk::kNotDatabaseFile) << what;
        EXPECT_EQ(Logins(), before) << what;
    }
}

}  // namespace

}  // namespace qk
