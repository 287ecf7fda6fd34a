// The database lock is only ever tried: nested or concurrent use finds it busy.

#include <gtest/gtest.h>

#include <thread>

#include "database/DbLock.h"
#include "database/PwdDatabase.h"

namespace qk {

namespace {

TEST(DatabaseLock, NestedAcquisitionFindsTheDatabaseBusy) {
    CPwdDatabase db;
    CDbLock lock(&db);
    {
        CDbAccess outer(lock);
        ASSERT_EQ(outer.Db(), &db);
        EXPECT_TRUE(lock.InUse());
        {
            CDbAccess nested(lock);
            EXPECT_FALSE(nested);
            EXPECT_EQ(nested.Db(), nullptr);
        }
        // The failed nested guard released nothing.
        EXPECT_TRUE(lock.InUse());
        bool otherThreadGotIt = true;
        std::thread([&] { otherThreadGotIt = CDbAccess(lock).Db() != nullptr; }).join();
        EXPECT_FALSE(otherThreadGotIt);
    }
    EXPECT_FALSE(lock.InUse());
    CDbAccess again(lock);
    EXPECT_EQ(again.Db(), &db);
}

TEST(DatabaseLock, NoDatabaseMeansBusy) {
    CDbLock lock;
    CDbAccess access(lock);
    EXPECT_FALSE(access);
    EXPECT_FALSE(lock.InUse());
}

}  // namespace

}  // namespace qk
