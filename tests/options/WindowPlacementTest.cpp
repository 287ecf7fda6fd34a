#include <gtest/gtest.h>

#include "OptionsFixture.h"

namespace qk {

namespace {

TEST(WindowPlacement, FirstStartKeepsTheBuiltInSizes) {
    OptionsFixture f;
    ASSERT_TRUE(f.options.LoadWindowPlacement());
    EXPECT_EQ(f.options.WinSizeDet, (qk::WindowSize{750, 350}));
    EXPECT_EQ(f.options.WinSize, (qk::WindowSize{365, 350}));
    EXPECT_EQ(f.options.Details, 0u);
    EXPECT_TRUE(f.options.DockState.empty());
}

TEST(WindowPlacement, StoredSizesAreTakenUnchangedAndMissingOnesAreRaisedToTheMinimum) {
    OptionsFixture f;
    f.store.PutNumber(kWinPos, "WinXSzDet", 10);
    f.store.PutNumber(kWinPos, "WinYSz", 20);
    f.options.WinSizeDet = {100, 100};
    f.options.WinSize = {100, 149};
    ASSERT_TRUE(f.options.LoadWindowPlacement());
    EXPECT_EQ(f.options.WinSizeDet, (qk::WindowSize{10, 150}));  // stored width 10 taken as 10
    EXPECT_EQ(f.options.WinSize, (qk::WindowSize{150, 20}));

    OptionsFixture g;
    g.options.WinSizeDet = {299, 151};
    ASSERT_TRUE(g.options.LoadWindowPlacement());
    EXPECT_EQ(g.options.WinSizeDet, (qk::WindowSize{300, 151}));
}

TEST(WindowPlacement, SaveWritesOnlyTheSizeOfTheModeInForce) {
    OptionsFixture f;
    f.options.Details = 1;
    f.options.WinSizeDet = {800, 400};
    f.options.WinSize = {380, 360};
    f.options.DockState = {1, 2, 3, 0, 255};
    ASSERT_TRUE(f.options.SaveWindowPlacement());
    EXPECT_EQ(f.store.writeLog, (std::vector<std::string>{"Details", "WinXSzDet", "WinYSzDet", "DockState"}));

    f.options.Details = 0;
    f.store.writeLog.clear();
    ASSERT_TRUE(f.options.SaveWindowPlacement());
    EXPECT_EQ(f.store.writeLog, (std::vector<std::string>{"Details", "WinXSz", "WinYSz", "DockState"}));

    COptions back(f.store);
    ASSERT_TRUE(back.LoadWindowPlacement());
    EXPECT_EQ(back.Details, 0u);
    EXPECT_EQ(back.WinSizeDet, (qk::WindowSize{800, 400}));
    EXPECT_EQ(back.WinSize, (qk::WindowSize{380, 360}));
    EXPECT_EQ(back.DockState, (std::vector<uint8_t>{1, 2, 3, 0, 255}));
}

TEST(WindowPlacement, AMissingDockStateLeavesTheCurrentOne) {
    OptionsFixture f;
    f.options.DockState = {9, 9};
    ASSERT_TRUE(f.options.LoadWindowPlacement());
    EXPECT_EQ(f.options.DockState, (std::vector<uint8_t>{9, 9}));
}

}  // namespace

}  // namespace qk
