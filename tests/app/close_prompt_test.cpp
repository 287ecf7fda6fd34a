// Closing the main window with unsaved changes asks first. (What each answer
// does is tested on the frame itself, in frame_close_test.cpp.)

#include <gtest/gtest.h>

#include "AppHarness.h"
#include "TestDatabase.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

// Clicks the close button in the window manager's title bar above the window.
void ClickCloseButton(const QString& window) {
    const WindowGeometry g = Geometry(window);
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                        QString::number(g.x + g.width - 10), QString::number(g.y - 10)});
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
}

TEST(ClosePrompt, UnsavedChangesAskBeforeTheWindowCloses) {
    CTestFolders folders;
    const QString database = folders.Root() + QStringLiteral("/Changes.pwd");
    CTestDatabase db;
    db.AddNote("First", "text");
    ASSERT_TRUE(db.Save(database));
    OpenAtStart(folders, database);
    CQuillockRun app(folders);
    ASSERT_TRUE(WaitUntil([&] { return folders.SharedAreaReady(); }));
    CQuillockRun second(folders);
    ASSERT_EQ(second.WaitExit(), 0);
    QStringList windows;
    ASSERT_TRUE(
        WaitUntil([&] { return !(windows = VisibleWindows(app.Pid(), QStringLiteral("Changes.pwd"))).isEmpty(); }));
    const QString frame = windows.first();

    // Edit > New folder changes the database; the caption marks it.
    PressKeysIn(frame, QStringLiteral("alt+e"));
    PressKeysIn(frame, QStringLiteral("f"));
    WaitUntil([] { return false; }, 500ms);
    PressKeysIn(frame, QStringLiteral("Return"));
    ASSERT_TRUE(WaitUntil([&] { return WindowTitle(frame).contains(QLatin1Char('*')); }))
        << WindowTitle(frame).toStdString();

    ClickCloseButton(frame);
    // The question box is titled with the program's name alone; the window stays meanwhile.
    EXPECT_TRUE(WaitUntil([&] { return !VisibleWindows(app.Pid(), QStringLiteral("^Quillock$")).isEmpty(); }));
    EXPECT_TRUE(VisibleWindows(app.Pid()).contains(frame));
}

}  // namespace
}  // namespace qk::test
