// The application login property dialog and the key sequence editor with
// its item dialogs, opened through the view's commands.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "common/resource_strings.h"
#include "database/PwdAppItem.h"
#include "dialogs/AppLoginDialog.h"
#include "dialogs/KeySequenceEditor.h"
#include "docui/TextLimit.h"
#include "rsc/command_ids.h"
#include "rsc/string_ids.h"
#include "ui_fixture.h"

namespace qk::test {
namespace {

using namespace qk::cmd;

template <typename T>
T* Child(QWidget* w, const char* name) {
    // The search covers nested children too. A missing widget is recorded with EXPECT because
    // ASSERT cannot be used in a function that returns a value; the caller then gets null.
    T* child = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// The text a refused OK shows: string 1296 followed by the reason.
QString Refusal(uint32_t reason) {
    return QString::fromStdString(qk::LoadString(qk::ids::kMsgEntryNotSaved) + qk::LoadString(reason));
}

TEST_F(ViewTest, PropertyDialogChecksNameUniquenessAndUserNameInThatOrder) {
    uint32_t folder = AddFolder(qk::kKindApp, "Work", true);
    AddEntry(qk::kKindApp, folder, "Taken");
    uint32_t edited = AddEntry(qk::kKindApp, folder, "Mine");
    auto& list = ShowTab(qk::kKindApp);
    ClickRow(list, edited);
    std::vector<QString> refusals;
    // The text is read before the click, since the click closes the box. Collecting the texts lets
    // the order of the refusals be compared after the dialog has gone.
    auto refuse = [&refusals](QWidget* w) {
        refusals.push_back(static_cast<QMessageBox*>(w)->text());
        static_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
    };
    // The handler must be in place before Run(kEditEntry), because it drives the dialog which that
    // command opens.
    OnWindow(QStringLiteral("dialog156"), [&](QWidget* w) {
        auto* dialog = static_cast<QDialog*>(w);
        Child<QLineEdit>(w, "name")->clear();
        // A handler is set before each accept() that is expected to fail, as the message box opens
        // inside that call and has to be answered there.
        OnWindow(QStringLiteral("message1296"), refuse);
        dialog->accept();
        // The other entry in the same folder already has this name, so the empty check passes and
        // the uniqueness check refuses.
        Child<QLineEdit>(w, "name")->setText(QStringLiteral("Taken"));
        OnWindow(QStringLiteral("message1296"), refuse);
        dialog->accept();
        // A free name gets past both name checks, which leaves the empty user name as the only
        // reason to refuse.
        Child<QLineEdit>(w, "name")->setText(QStringLiteral("Renamed"));
        Child<QCheckBox>(w, "useUserName")->setChecked(true);
        Child<QLineEdit>(w, "userName")->clear();
        OnWindow(QStringLiteral("message1296"), refuse);
        dialog->accept();
        EXPECT_TRUE(dialog->isVisible()) << "a failed check keeps the dialog open";
        Child<QLineEdit>(w, "userName")->setText(QStringLiteral("bob"));
        // Everything is valid now, so no message handler is set, and the count of refusals must
        // stay at three.
        dialog->accept();
    });
    Run(kEditEntry);
    ASSERT_TRUE(WaitUntil([&] { return refusals.size() == 3; }));
    EXPECT_EQ(refusals[0], Refusal(qk::ids::kReasonNameEmpty));
    EXPECT_EQ(refusals[1], Refusal(qk::ids::kMsgNameNotUnique));
    EXPECT_EQ(refusals[2], Refusal(qk::ids::kReasonUserNameEmpty));
    auto* app = static_cast<CPwdAppItem*>(Entry(edited));
    EXPECT_EQ(app->Name(), "Renamed");
    EXPECT_EQ(app->UserName(), "bob");
    EXPECT_TRUE(m_db.IsModified());
    EXPECT_EQ(m_doc->BusyCount(), 0u) << "raised only while the dialog was open";
}

TEST_F(ViewTest, PropertyDialogUserNameOptionAndProtectedPassword) {
    auto entry = std::make_unique<CPwdAppItem>();
    entry->SetName("Mail");
    entry->SetUserName("alice");
    // The boxes are derived from this text: <USERNAME> ticks useUserName, and the <_TAB> right
    // behind it ticks tabAfterUser.
    entry->SetKeySequence("<USERNAME><_TAB><PASSWORD><_ENTER>");
    entry->SetPassword("hidden", true);
    entry->SetFlag(qk::kEntryPwdProtected, true);
    ui::AppLoginDialogEnv env;
    ui::CAppLoginDialog dialog(*entry, env);
    dialog.show();
    auto* useUserName = Child<QCheckBox>(&dialog, "useUserName");
    auto* tabAfterUser = Child<QCheckBox>(&dialog, "tabAfterUser");
    EXPECT_TRUE(useUserName->isChecked());
    EXPECT_TRUE(tabAfterUser->isChecked());
    // The field shows a fixed mask for a protected password, so "hidden" never reaches the
    // widget's text.
    EXPECT_EQ(Child<QLineEdit>(&dialog, "password")->text(), QString::fromLatin1(ui::kProtectedPasswordMask));
    EXPECT_EQ(Child<QLineEdit>(&dialog, "programPath")->text().toStdString(),
              qk::LoadString(qk::ids::kTargetSummaryNotUsed));
    EXPECT_FALSE(Child<QPushButton>(&dialog, "generate")->isEnabled());

    // Clearing this one box empties and disables the user name and cuts <USERNAME><_TAB> from the
    // sequence, leaving <PASSWORD><_ENTER>.
    useUserName->setChecked(false);
    EXPECT_TRUE(Child<QLineEdit>(&dialog, "userName")->text().isEmpty());
    EXPECT_FALSE(Child<QLineEdit>(&dialog, "userName")->isEnabled());
    EXPECT_FALSE(tabAfterUser->isChecked());
    EXPECT_EQ(Child<QLineEdit>(&dialog, "sequence")->text(), QStringLiteral("<PASSWORD><_ENTER>"));
    dialog.accept();
    EXPECT_EQ(entry->UserName(), "");
    EXPECT_EQ(entry->KeySequence(), "<PASSWORD><_ENTER>");
    // The field still held the mask when the dialog was accepted; storing the field's text would
    // have replaced the real password with it.
    EXPECT_STREQ(entry->ReadPassword(), "hidden") << "a protected password stays as it was";
}

TEST_F(ViewTest, EditorsRefuseTextsThatDoNotFitAndKeepWhatDoes) {
    // The property dialog's fields: what fits is taken whole, a paste past
    // 65,535 bytes of UTF-8 is refused and the field keeps its text.
    auto entry = std::make_unique<CPwdAppItem>();
    entry->SetName("Mail");
    ui::AppLoginDialogEnv env;
    ui::CAppLoginDialog dialog(*entry, env);
    dialog.show();
    for (const char* field : {"name", "userName", "password"}) {
        auto* edit = Child<QLineEdit>(&dialog, field);
        edit->clear();
        // Each "a" is one byte in UTF-8, so this text fills the field to exactly 65,535 bytes and
        // the single "b" after it is one byte too many.
        edit->insert(QString(65535, QLatin1Char('a')));
        EXPECT_EQ(edit->text().size(), 65535) << field << ": longer than Qt's own 32,767";
        edit->insert(QStringLiteral("b"));
        EXPECT_EQ(edit->text(), QString(65535, QLatin1Char('a'))) << field;
        edit->clear();
        // Each character takes two bytes here, so half as many characters already exceed the limit
        // by one byte. The paste is refused as a whole and not cut to fit, which leaves the
        // cleared field empty.
        edit->insert(QString(32768, QChar(0xE9)));  // 65,536 bytes of UTF-8
        EXPECT_TRUE(edit->text().isEmpty()) << field;
    }
    Child<QLineEdit>(&dialog, "name")->setText(QString(65535, QLatin1Char('n')));
    // Accepting a name at the limit shows that the entry stores it uncut as well.
    dialog.accept();
    EXPECT_EQ(entry->Name(), std::string(65535, 'n'));

    // A comment holds 1,024 characters.
    QPlainTextEdit comment;
    ui::LimitStoredText(&comment, 1024);
    // This limit counts characters and not bytes: the text is 2,048 bytes long in UTF-8 and still
    // fits.
    comment.setPlainText(QString(1024, QChar(0xE9)));
    EXPECT_EQ(comment.toPlainText().size(), 1024);
    // The cursor goes to the end first, so the extra character would be appended and any change to
    // the text would show up in the comparison.
    comment.moveCursor(QTextCursor::End);
    comment.insertPlainText(QStringLiteral("x"));
    EXPECT_EQ(comment.toPlainText(), QString(1024, QChar(0xE9)));
}

TEST_F(ViewTest, KeySequenceEditorItemsAndTheirDialogs) {
    // Several tokens can form one item: <PAUSE><1500> becomes a pause of 1.50 sec, <CTRL><ALT>x
    // one key with two modifiers, and a<<>b the text "a<b", where <<> stands for a literal "<".
    ui::CKeySequenceEditor editor("<USERNAME><_TAB><PASSWORD><PAUSE><1500><CTRL><ALT>xa<<>b<KST><HOME><_ENTER>");
    editor.show();
    auto* list = Child<QListWidget>(&editor, "items");
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    EXPECT_EQ(texts, (QStringList{"Username", "Tab", "Password", "Pause:\t 1.50 sec", "Ctrl+Alt+X", "\"a<b\"",
                                  "[Key] Home", "Enter"}));
    // A key item holds a virtual key, which the writer names by the layout's character for it.
    EXPECT_EQ(editor.Sequence(), "<USERNAME><_TAB><PASSWORD><PAUSE><1500><CTRL><ALT>Xa<<>b<KST><HOME><_ENTER>");

    // A key name that names no key keeps the key dialog open (message 1320).
    list->setCurrentRow(list->count() - 1);
    OnWindow(QStringLiteral("keyItemDialog"), [](QWidget* w) {
        Child<QCheckBox>(w, "shift")->setChecked(true);
        Child<QComboBox>(w, "keyName")->setCurrentText(QStringLiteral("NoSuchKey"));
        // The message opens during the OK click that follows, so its handler has to be set inside
        // this one and before that click.
        OnWindow(QStringLiteral("message1320"),
                 [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click(); });
        w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(w->isVisible());
        // Only the name is corrected; the Shift tick from before the refusal is kept, which is why
        // the result contains <SHIFT><TAB>.
        Child<QComboBox>(w, "keyName")->setCurrentText(QStringLiteral("Tab"));
        w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    Child<QPushButton>(&editor, "addKey")->click();
    // A pause is rounded to the nearest 50 ms.
    OnWindow(QStringLiteral("pauseItemDialog"), [](QWidget* w) {
        // 1234 / 50 is 24.68, which rounds to 25 steps and gives <PAUSE><1250>.
        Child<QSlider>(w, "pause")->setValue(1234);
        static_cast<QDialog*>(w)->accept();
    });
    Child<QPushButton>(&editor, "addPause")->click();
    EXPECT_EQ(editor.Sequence(),
              "<USERNAME><_TAB><PASSWORD><PAUSE><1500><CTRL><ALT>Xa<<>b<KST><HOME><_ENTER><SHIFT><TAB><PAUSE><1250>");
    // The pause moves in front of Shift+Tab and stays selected, so the removal takes the pause. If
    // the selection stayed on the row instead, Shift+Tab would be removed and the pause would
    // remain.
    Child<QPushButton>(&editor, "moveUp")->click();
    Child<QPushButton>(&editor, "remove")->click();
    EXPECT_EQ(editor.Sequence(),
              "<USERNAME><_TAB><PASSWORD><PAUSE><1500><CTRL><ALT>Xa<<>b<KST><HOME><_ENTER><SHIFT><TAB>");
}

TEST_F(ViewTest, EditKeySequenceOpensTheEditorAndItsResultReloadsTheOptions) {
    uint32_t id = AddEntry(qk::kKindApp, 0, "Mail");
    static_cast<CPwdAppItem*>(Entry(id))->SetKeySequence("<PASSWORD>");
    auto& list = ShowTab(qk::kKindApp);
    ClickRow(list, id);
    // Both handlers are set before the command runs, because Run does not return to the test
    // between the two dialogs. They are told apart by window name.
    OnWindow(QStringLiteral("dialog160"), [](QWidget* w) {
        // The editor appends <_ENTER> to <PASSWORD>; the property dialog must then show enterAtEnd
        // ticked without anyone clicking that box.
        Child<QPushButton>(w, "addEnter")->click();
        static_cast<QDialog*>(w)->accept();
    });
    OnWindow(QStringLiteral("dialog156"), [](QWidget* w) {
        EXPECT_TRUE(Child<QCheckBox>(w, "enterAtEnd")->isChecked()) << "options reloaded from the new sequence";
        static_cast<QDialog*>(w)->accept();
    });
    Run(kEditKeySequence);
    EXPECT_EQ(static_cast<CPwdAppItem*>(Entry(id))->KeySequence(), "<PASSWORD><_ENTER>");
}

TEST_F(ViewTest, DoubleClickOnAProtectedEntryWarnsInsteadOfEditing) {
    uint32_t id = AddEntry(qk::kKindNote, 0, "Secret note");
    Entry(id)->SetFlag(qk::kEntryPwdProtected, true);
    auto& list = ShowTab(qk::kKindNote);
    AnswerMessage(qk::ids::kMsgEntryProtected, QMessageBox::Ok);
    // The click goes to the viewport, because that child widget receives the mouse events of an
    // item view and RowCenter gives a point for it.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, RowCenter(list, id));
    // The warning is proven by its handler having run. No handler is set for an edit dialog, as
    // none is expected to open.
    EXPECT_TRUE(WaitUntil(&AllHandlersRan));
}

}  // namespace
}  // namespace qk::test
