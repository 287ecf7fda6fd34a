// Find and Find next through the search dialog, the quick search, the
// context menu's quick-slot texts and the recently-used submenu.

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "common/resource_strings.h"
#include "rsc/command_ids.h"
#include "rsc/string_ids.h"
#include "ui_fixture.h"

namespace qk::test {
namespace {

using namespace qk::cmd;

// The text "mail" has to match "Mail codes" and "Mail client" despite the capital, but not "Bank".
// A search of all lists visits the applications before the notes, so its first hit is the
// application, although the note was added earlier and its tab is showing.
TEST_F(ViewTest, FindSwitchesToTheTabOfTheHitAndFindNextGoesOn) {
    uint32_t note = AddEntry(qk::kKindNote, 0, "Mail codes");
    uint32_t app = AddEntry(qk::kKindApp, 0, "Mail client");
    AddEntry(qk::kKindApp, 0, "Bank");
    ShowTab(qk::kKindApp);
    // Find next has nothing to continue until a search has run.
    EXPECT_FALSE(Enabled(kFindNext));
    // Queued before Run(kFind), because the dialog is modal and Run returns only after the handler
    // has pressed a button in it.
    OnWindow(QStringLiteral("dialog264"), [](QWidget* w) {
        w->findChild<QComboBox*>(QStringLiteral("searchText"))->setCurrentText(QStringLiteral("mail"));
        w->findChild<QPushButton*>(QStringLiteral("findCurrent"))->click();
    });
    ShowTab(qk::kKindNote);
    Run(kFind);
    EXPECT_EQ(m_view->CurrentKind(), qk::kKindNote) << "the current list first";
    EXPECT_EQ(m_view->ListOfKind(qk::kKindNote)->SelectedIds(), std::vector<uint32_t>{note});

    // No text is entered this time: the dialog has to come up with the last search text for the
    // hits below.
    OnWindow(QStringLiteral("dialog264"),
             [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("findAll"))->click(); });
    Run(kFind);
    EXPECT_EQ(m_view->CurrentKind(), qk::kKindApp) << "all lists in kind order";
    EXPECT_EQ(m_view->ListOfKind(qk::kKindApp)->SelectedIds(), std::vector<uint32_t>{app});
    ASSERT_TRUE(Enabled(kFindNext));
    Run(kFindNext);
    EXPECT_EQ(m_view->CurrentKind(), qk::kKindNote);
    EXPECT_EQ(m_view->ListOfKind(qk::kKindNote)->SelectedIds(), std::vector<uint32_t>{note});
    EXPECT_EQ(m_options.SearchHistory.front(), "mail");

    OnWindow(QStringLiteral("dialog264"), [](QWidget* w) {
        auto* text = w->findChild<QComboBox*>(QStringLiteral("searchText"));
        EXPECT_EQ(text->itemText(0), QStringLiteral("mail")) << "the history";
        text->setCurrentText(QStringLiteral("nowhere"));
        w->findChild<QPushButton*>(QStringLiteral("findAll"))->click();
    });
    // "nowhere" matches no entry, so a message box follows the dialog. Its answer is queued second
    // because handlers run in the order they were given.
    AnswerMessage(qk::ids::kMsgNotFound, QMessageBox::Ok);
    Run(kFind);
}

TEST_F(ViewAloneTest, QuickSearchUsesTheSearchBoxTextAndGivesTheFocusBack) {
    uint32_t first = AddEntry(qk::kKindWeb, 0, "Shop one");
    uint32_t second = AddEntry(qk::kKindWeb, 0, "Shop two");
    // The entries went straight into the database after SetUp had built the view, so the view is
    // built again over them.
    RebuildView();
    EXPECT_FALSE(Enabled(kQuickSearch));
    m_host.searchBox = QStringLiteral("shop");
    Run(kQuickSearch);
    EXPECT_EQ(m_view->ListOfKind(qk::kKindWeb)->SelectedIds(), std::vector<uint32_t>{first});
    Run(kQuickSearch);
    EXPECT_EQ(m_view->ListOfKind(qk::kKindWeb)->SelectedIds(), std::vector<uint32_t>{second})
        << "the same text goes on";
    EXPECT_EQ(m_host.focusRequests, 2);
    // Two searches for the same text leave a single history item.
    EXPECT_EQ(m_options.SearchHistory, std::vector<std::string>{"shop"});
}

TEST_F(ViewAloneTest, ContextMenuShowsTheSlotHotKeysAndTheRecentMenuTheUsedEntries) {
    QMenu popup;
    popup.setObjectName(QStringLiteral("popup"));
    std::map<uint32_t, QAction*> actions;
    // Both ends of the range are included, one action per slot. The placeholder text must be
    // replaced by the time the menu is shown.
    for (uint32_t c = kAssignQuickSlotFirst; c <= kAssignQuickSlotLast; ++c)
        actions[c] = popup.addAction(QStringLiteral("slot"));
    m_host.popup = &popup;
    m_host.actions = actions;
    uint32_t id = AddEntry(qk::kKindApp, 0, "Mail");
    auto& list = ShowTab(qk::kKindApp);
    // Closes the menu once it shows, so that sendEvent below can return. It must be queued before
    // the event is sent.
    OnWindow(QStringLiteral("popup"), [](QWidget* w) { static_cast<QMenu*>(w)->close(); });
    QContextMenuEvent event(QContextMenuEvent::Mouse, RowCenter(list, id),
                            list.viewport()->mapToGlobal(RowCenter(list, id)));
    QApplication::sendEvent(list.viewport(), &event);
    EXPECT_EQ(actions[kAssignQuickSlotFirst]->text().toStdString(), m_options.SlotHotkeyText(0));
    EXPECT_EQ(actions[kAssignQuickSlotLast]->text().toStdString(), m_options.SlotHotkeyText(8));

    QMenu recent;
    m_view->FillRecentMenu(recent);
    ASSERT_EQ(recent.actions().size(), 1);
    EXPECT_FALSE(recent.actions()[0]->isEnabled());
    EXPECT_EQ(recent.actions()[0]->text().toStdString(), qk::LoadString(qk::ids::kNoRecentEntries));
    m_db.TouchRecent(id);
    m_view->FillRecentMenu(recent);
    // Still one action: filling the menu again replaces the disabled placeholder instead of adding
    // to it.
    ASSERT_EQ(recent.actions().size(), 1);
    EXPECT_EQ(recent.actions()[0]->text(), QStringLiteral("Mail"));
}

}  // namespace
}  // namespace qk::test
