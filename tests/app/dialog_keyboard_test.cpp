// The keyboard after a dialog of the program's own: keys still reach the main
// window and the login list once a dialog has had the focus and closed.

#include "InputFixture.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

class DialogKeyboard : public CInputTest {};

TEST_F(DialogKeyboard, KeysStillReachTheMainWindowAfterTheAboutBox) {
    CTestDatabase db;
    db.AddAppLogin(ToolkitLogin(Toolkit::kQt, -1));
    Prepare(db);
    StartQuillock();
    CQuillockRun second(m_folders);  // shows the main window
    ASSERT_EQ(second.WaitExit(), 0);
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(m_app->Pid()).contains(MainWindow()); }));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Activate(MainWindow());
        Keys(QStringLiteral("alt+h"));
        Keys(QStringLiteral("a"));
        const QString about = WaitForWindow(QStringLiteral("About"));
        ASSERT_FALSE(about.isEmpty()) << "Help > About did not open from the keyboard";
        Activate(about);  // the focus report of our own dialog reaches the program
        Keys(QStringLiteral("Escape"));
        ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(m_app->Pid(), QStringLiteral("About")).isEmpty(); }))
            << "the About box did not take Escape";
    }
    EXPECT_EQ(Uninstall(), 0) << m_app->ErrorOutput().toStdString();
}

}  // namespace
}  // namespace qk::test
