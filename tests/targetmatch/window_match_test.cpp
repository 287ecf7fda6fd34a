/*
 * Runs the window identity lookups and the target comparison against an in-memory window table. A
 * block from BuildTargetBlock is compared with a live window under the same flags, and some tests
 * edit ws.windows in between to imitate a changed program or title. The fixture is new for each
 * test, so such edits do not carry over.
 */
#include <gtest/gtest.h>

#include "FakeWindowSystem.h"
#include "targets/TargetBlock.h"
#include "targets/WindowIdentity.h"

namespace {

class WindowMatch : public ::testing::Test {
protected:
    void SetUp() override {
        // Window 101 names 100 in its first field and has no title or program of its own, so the
        // ones expected for 101 come from 100.
        ws.windows[100] = {0, "Sign in", "Login", 0, "", "/opt/app/bin/login", false};
        ws.windows[101] = {100, "", "", 7, "frame>text", "", false};
    }
    CFakeWindowSystem ws;
};

TEST_F(WindowMatch, IdentityTextsOfAControl) {
    EXPECT_EQ(qk::WindowProgramPath(ws, 101), "/opt/app/bin/login");
    EXPECT_EQ(qk::WindowTitle(ws, 101), "Sign in");
    EXPECT_EQ(qk::WindowInputPath(ws, 101), "0007/frame>text/Login");
    EXPECT_EQ(qk::ControlIdText(ws, 101).text, "0007");
    EXPECT_EQ(qk::ControlIdText(ws, 999).id, -1);
    EXPECT_EQ(qk::WindowInputPath(ws, 999), "");
}

TEST_F(WindowMatch, FileNameUnlessFullPathIsAsked) {
    const auto byName = qk::BuildTargetBlock(qk::kMatchAll, "login", "Sign in", "0007/frame>text/Login");
    EXPECT_TRUE(qk::WindowMatchesTarget(ws, 101, qk::kMatchAll, byName, 0));
    EXPECT_FALSE(qk::WindowMatchesTarget(ws, 101, qk::kMatchAll, byName, qk::kEntryFullProgramPath));

    // The program moved to another folder: still recognised by its file name.
    ws.windows[100].program = "/home/u/login";
    EXPECT_TRUE(qk::WindowMatchesTarget(ws, 101, qk::kMatchAll, byName, 0));
}

TEST_F(WindowMatch, TitleOnlyComparesOnlyTitles) {
    const auto stored = qk::BuildTargetBlock(qk::kMatchWindowTitle, "", "Sign in", "");
    EXPECT_TRUE(qk::WindowMatchesTarget(ws, 100, qk::kMatchWindowTitle, stored, 0));
    ws.windows[100].title = "Signed in";
    EXPECT_FALSE(qk::WindowMatchesTarget(ws, 100, qk::kMatchWindowTitle, stored, 0));
}

TEST_F(WindowMatch, NoFlagsAcceptAnythingAndAVanishedWindowNothing) {
    EXPECT_TRUE(qk::WindowMatchesTarget(ws, 999, 0, qk::TargetBlock{}, 0));
    // All stored texts are empty, yet a window that is gone must still fail once flags are set.
    const auto stored = qk::BuildTargetBlock(qk::kMatchAll, "", "", "");
    EXPECT_FALSE(qk::WindowMatchesTarget(ws, 999, qk::kMatchAll, stored, 0));
}

}  // namespace
