// Pictures of the main window in both column modes, of the application login
// property dialog and of the key sequence editor, written to
// $QK_SCREENSHOT_DIR (or a temporary folder) for people to look at.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>

#include "database/PwdAppItem.h"
#include "dialogs/AppLoginDialog.h"
#include "dialogs/KeySequenceEditor.h"
#include "rsc/command_ids.h"
#include "ui_fixture.h"

namespace qk::test {
namespace {

QString ShotFolder() {
    QString folder = qEnvironmentVariable("QK_SCREENSHOT_DIR");
    if (folder.isEmpty()) folder = QDir::tempPath() + QStringLiteral("/qk-screenshots");
    QDir().mkpath(folder);
    return folder;
}

// Every text the widget and its children show: labels, fields, buttons, and
// the rows of item views (those scrolled into sight only).
QStringList ShownTexts(QWidget& widget) {
    QStringList texts;
    for (QWidget* child : widget.findChildren<QWidget*>()) {
        if (!child->isVisibleTo(&widget)) continue;
        if (auto* label = qobject_cast<QLabel*>(child))
            texts << label->text();
        else if (auto* line = qobject_cast<QLineEdit*>(child))
            texts << line->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(child))
            texts << button->text();
        else if (auto* view = qobject_cast<QAbstractItemView*>(child)) {
            QAbstractItemModel* model = view->model();
            std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
                for (int r = 0; model && r < model->rowCount(parent); ++r) {
                    const QModelIndex index = model->index(r, 0, parent);
                    if (view->viewport()->rect().intersects(view->visualRect(index))) texts << index.data().toString();
                    walk(index);
                }
            };
            walk(QModelIndex());
        }
    }
    return texts;
}

// Saves a picture of the widget after checking that it is on the screen at
// its size and shows each of `expected` (in some text of it).
void Save(QWidget& widget, const char* name, const QStringList& expected) {
    QTest::qWait(100);
    ASSERT_TRUE(widget.isVisible() && widget.windowHandle() && widget.windowHandle()->isExposed()) << name;
    QPixmap picture = widget.grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size() / picture.devicePixelRatio(), widget.size()) << name;
    const QStringList shown = ShownTexts(widget);
    for (const QString& text : expected)
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const QString& s) { return s.contains(text); }))
            << name << " does not show \"" << text.toStdString() << "\" in: " << shown.join(" | ").toStdString();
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
        uint32_t mail =
            App(work, "Mail server", "alice", "The office mail, weekdays only", "<USERNAME><_TAB><PASSWORD><_ENTER>");
        App(work, "VPN client", "alice.w", "", "<PASSWORD><_ENTER>");
        AddFolder(qk::kKindApp, "Private");
        App(0, "Bank terminal", "4711", "Card reader needed", "<USERNAME><PAUSE><500><PASSWORD><_ENTER>");
        Entry(mail)->SetFlag(qk::kEntryMarked, true);
        m_db.AssignQuickSlot(mail, 0, false);
        return mail;
    }
};

TEST_F(ScreenshotTest, MainWindowInBothColumnModesAndTheEntryDialogs) {
    uint32_t mail = FillSample();
    auto& list = ShowTab(qk::kKindApp);
    ClickRow(list, mail);
    Save(*m_window, "main-view-simple.png", {"Work", "Mail server", "VPN client", "Private", "Bank terminal"});
    Run(qk::cmd::kDetailedColumns);
    m_window->resize(820, 360);
    ShowTab(qk::kKindApp);
    m_view->ListOfKind(qk::kKindApp)->SelectRowOf(mail, true, true);
    EXPECT_GT(m_view->ListOfKind(qk::kKindApp)->ColumnCount(), 1);
    Save(*m_window, "main-view-detailed.png", {"Mail server", "Bank terminal"});

    ui::AppLoginDialogEnv env;
    ui::CAppLoginDialog dialog(*static_cast<CPwdAppItem*>(Entry(mail)), env, m_window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    Save(dialog, "app-login-properties.png", {"Mail server", "alice", "<USERNAME><_TAB><PASSWORD><_ENTER>"});
    dialog.reject();

    ui::CKeySequenceEditor editor("<USERNAME><_TAB><PASSWORD><PAUSE><1500><CTRL><ALT>xa<<>b<KST><HOME><_ENTER>",
                                  m_window.get());
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    Save(editor, "key-sequence-editor.png", {"1500"});
}

}  // namespace
}  // namespace qk::test
