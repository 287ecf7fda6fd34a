// An open database keeps its passwords in locked memory: VmLck grows with it
// and every password lies in a locked mapping left out of core dumps.

#include "../common/proc_memory.h"
#include "database/PwdAppItem.h"
#include "document_fixture.h"

namespace qk {

namespace {

class LockedMemoryTest : public DocumentFixture {};

#if !defined(__SANITIZE_ADDRESS__)
TEST_F(LockedMemoryTest, OpenDatabasePasswordsLieInLockedPages) {
    const size_t before = LockedKiB();
    for (int i = 0; i < 3000; ++i)
        AddLogin("Login " + std::to_string(i), "user", "password-" + std::to_string(i) + "-xxxxxxxxxxxxxxxx");
    const std::string path = PathIn("many.pwd");
    m_cipher.SetKey("");
    ASSERT_EQ(qk::storage::SaveFile(m_context, path).Code(), qk::kOk);
    m_cipher.ClearKey();
    m_db.Reset();
    ASSERT_TRUE(m_doc.OpenDocument(path));
    ASSERT_EQ(Logins().size(), 3000u);
    // 3,000 passwords of 32 bytes or more take at least 3,000 locked 64-byte slots.
    EXPECT_GE(LockedKiB(), before + 3000 * 64 / 1024);
    size_t checked = 0;
    for (const auto& folder : *m_db.FolderListOf(qk::kKindApp))
        for (const auto& entry : folder->Entries()) {
            const auto& app = static_cast<const CPwdAppItem&>(*entry);
            if (checked++ % 300) continue;
            const std::string flags = FlagsOfMappingAt(app.PasswordValue().data());
            EXPECT_TRUE(HasFlag(flags, "lo")) << flags;
            EXPECT_TRUE(HasFlag(flags, "dd")) << flags;
        }
    EXPECT_EQ(checked, 3000u);
}
#endif

}  // namespace

}  // namespace qk
