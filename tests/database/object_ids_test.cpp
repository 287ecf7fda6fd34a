// Its own program, so that no other test has taken an id before.

#include <gtest/gtest.h>

#include "database/ObjectIds.h"
#include "database/PwdDatabase.h"

namespace qk {

TEST(ObjectIds, FirstIdIsTwoAndIdsAreSharedByFoldersAndEntries) {
    EXPECT_EQ(qk::NewObjectId(), 2u);
    CPwdDatabase db;  // four root folders
    EXPECT_EQ(db.FolderAt(qk::kKindApp, 0)->Id(), 3u);
    EXPECT_EQ(db.FolderAt(qk::kKindRecent, 0)->Id(), 6u);
    EXPECT_EQ(CreatePwdEntry(qk::kKindNote)->Id(), 7u);
}

}  // namespace qk
