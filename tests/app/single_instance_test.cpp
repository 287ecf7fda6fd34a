// One instance at a time: a second start hands over to the first, "/u" ends
// it and reports the outcome in its exit code, and a killed instance leaves
// nothing that blocks the next start.

#include <gtest/gtest.h>

#include "AppHarness.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

class SingleInstance : public ::testing::Test {
protected:
    // Starts the first instance and waits until its shared area is ready.
    std::unique_ptr<CQuillockRun> StartFirst() {
        auto run = std::make_unique<CQuillockRun>(m_folders);
        EXPECT_TRUE(WaitUntil([&] { return m_folders.SharedAreaReady(); })) << run->ErrorOutput().toStdString();
        return run;
    }
    int RunSecond(const QStringList& args) {
        CQuillockRun second(m_folders, args);
        return second.WaitExit();
    }
    CTestFolders m_folders;
};

TEST_F(SingleInstance, UninstallWithNoneRunningExitsOne) { EXPECT_EQ(RunSecond({QStringLiteral("/u")}), 1); }

TEST_F(SingleInstance, SecondStartRaisesTheHiddenFirstWindowAndExitsZero) {
    auto first = StartFirst();
    EXPECT_TRUE(VisibleWindows(first->Pid(), QStringLiteral("Quillock")).isEmpty())
        << "hidden at start\n"
        << first->ErrorOutput().toStdString();
    EXPECT_EQ(RunSecond({}), 0);
    EXPECT_TRUE(WaitUntil([&] { return !VisibleWindows(first->Pid(), QStringLiteral("Quillock")).isEmpty(); }));
    EXPECT_TRUE(first->Running());
}

TEST_F(SingleInstance, UninstallEndsTheRunningInstanceAndExitsFour) {
    // The whole command line counts, trimmed and without regard to case.
    for (const QString& line : {QStringLiteral("/u"), QStringLiteral(" /U ")}) {
        auto first = StartFirst();
        EXPECT_EQ(RunSecond({line}), 4) << line.toStdString();
        EXPECT_EQ(first->WaitExit(5s), 0);
    }
}

TEST_F(SingleInstance, UninstallWithAnArgumentIsAnOrdinarySecondStart) {
    auto first = StartFirst();
    EXPECT_EQ(RunSecond({QStringLiteral("/u"), QStringLiteral("x")}), 0);
    EXPECT_TRUE(WaitUntil([&] { return !VisibleWindows(first->Pid(), QStringLiteral("Quillock")).isEmpty(); }));
    EXPECT_TRUE(first->Running());
}

TEST_F(SingleInstance, KilledInstanceDoesNotBlockTheNextStart) {
    auto first = StartFirst();
    first->Kill();
    // What the killed instance left reads ready; the next start must not care.
    auto next = std::make_unique<CQuillockRun>(m_folders);
    const qint64 nextPid = next->Pid();  // 0 once it has ended
    ASSERT_TRUE(WaitUntil([&] {
        return m_folders.SharedAreaReady() && WindowPid(m_folders.SharedAreaWindow()) == nextPid;
    })) << next->ErrorOutput().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return next->Running(); }, 1s));
    EXPECT_EQ(RunSecond({QStringLiteral("/u")}), 4);
    EXPECT_EQ(next->WaitExit(5s), 0);
}

}  // namespace
}  // namespace qk::test
