// Pictures of the main window in both column modes, of the application login
// property dialog and of the key sequence editor, written to
// $QK_SCREENSHOT_DIR (or a temporary folder) for people to look at.

#include <QDir>
#include <QTest>

#include "database/PwdAppItem.h"
#include "dialogs/AppLoginDialog.h"
#include "dialogs/KeySequenceEditor.h"
#include "rsc/command_ids.h"
#include "ui_fixture.h"

namespace qk::test {
namespace {

QString ShotFolder()
{
    QString folder = qEnvironmentVariable("QK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/qk-screenshots");
    QDir().mkpath(folder);
    return folder;
}

void Save(QWidget& widget, const char* name)
{
    QTest::qWait(100);
    QPixmap picture = widget.grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(ShotFolder() + QLatin1Char('/') + QLatin1String(name)));
}

// With the resource library loaded, so that the pictures are the library's own.
class ScreenshotTest : public LibraryViewTest {
protected:
    uint32_t App(uint32_t folder, const char* name, const char* user, const char* comment, const char* sequence) {
        uint32_t id = AddEntry(qk::kKindApp, folder, name);
        auto* app = static_cast<CPwdAppItem*>(Entry(id));
        app->SetUserName(user);
        app->SetComment(comment);
        app->SetKeySequence(sequence);
        app->SetPassword("example", true);
        return id;
    }
    uint32_t FillSample() {
        uint32_t work = AddFolder(qk::kKindApp, "Work", true);
        uint32_t mail = App(work, "Mail server", "alice", "The office mail, weekdays only",
                            "<USERNAME><_TAB><PASSWORD><_ENTER>");
        App(work, "VPN client", "alice.w", "", "<PASSWORD><_ENTER>");
        AddFolder(qk::kKindApp, "Private");
        App(0, "Bank terminal", "4711", "Card reader needed", "<USERNAME><PAUSE><500><PASSWORD><_ENTER>");
        Entry(mail)->SetFlag(qk::kEntryMarked, true);
        m_db.AssignQuickSlot(mail, 0, false);
        return mail;
    }
};

TEST_F(ScreenshotTest, MainWindowInBothColumnModesAndTheEntryDialogs)
{
    uint32_t mail = FillSample();
    auto& list = ShowTab(qk::kKindApp);
    ClickRow(list, mail);
    Save(*m_window, "main-view-simple.png");
    Run(qk::cmd::kDetailedColumns);
    m_window->resize(820, 360);
    ShowTab(qk::kKindApp);
    m_view->ListOfKind(qk::kKindApp)->SelectRowOf(mail, true, true);
    Save(*m_window, "main-view-detailed.png");

    ui::AppLoginDialogEnv env;
    ui::CAppLoginDialog dialog(*static_cast<CPwdAppItem*>(Entry(mail)), env, m_window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    Save(dialog, "app-login-properties.png");
    dialog.reject();

    ui::CKeySequenceEditor editor("<USERNAME><_TAB><PASSWORD><PAUSE><1500><CTRL><ALT>xa<<>b<KST><HOME><_ENTER>",
                                  m_window.get());
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    Save(editor, "key-sequence-editor.png");
}

}  // namespace
}  // namespace qk::test
