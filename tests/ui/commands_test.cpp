// The view's commands through their enabling rules and their dialogs.

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "common/resource_strings.h"
#include "database/PwdAppItem.h"
#include "rsc/command_ids.h"
#include "rsc/string_ids.h"
#include "ui_fixture.h"

namespace qk::test {
namespace {

using namespace qk::cmd;

// The cast is unchecked, so it may only be given entries of the kKindApp tab.
CPwdAppItem* App(CPwdItem* item) { return static_cast<CPwdAppItem*>(item); }

TEST_F(ViewTest, PastingTwiceNumbersTheCopiesAndDropsTheirQuickSlots) {
    uint32_t mail = AddEntry(qk::kKindApp, 0, "Mail");
    ASSERT_TRUE(m_db.AssignQuickSlot(mail, 3, false));
    App(Entry(mail))->SetPassword("secret", true);
    auto& list = ShowTab(qk::kKindApp);
    EXPECT_FALSE(Enabled(kPaste)) << "the internal clipboard is empty";
    ClickRow(list, mail);
    Run(kCopy);
    ASSERT_TRUE(Enabled(kPaste));
    Run(kPaste);
    Run(kPaste);
    // Mail[2] stands before Mail[1], so the first copy must have become the selection: had Mail
    // stayed selected, the second copy would have landed between Mail[1] and Mail.
    EXPECT_EQ(EntryNames(qk::kKindApp, 0), (std::vector<std::string>{"Mail[2]", "Mail[1]", "Mail"}))
        << "each paste goes before the selected entry";
    // The copies carry the password but no slot; slot 3 stays with the original, which the loop
    // skips.
    for (const auto& e : m_db.RootFolder(qk::kKindApp)->Entries()) {
        if (e->Id() == mail) continue;
        EXPECT_FALSE(e->HasQuickSlot());
        EXPECT_STREQ(App(e.get())->ReadPassword(), "secret");
    }
    EXPECT_EQ(Entry(mail)->QuickSlot(), 3);
}

TEST_F(ViewTest, DeleteRemovesEntriesAndAsksBeforeANonEmptyFolder) {
    uint32_t folder = AddFolder(qk::kKindNote, "Keep");
    AddEntry(qk::kKindNote, folder, "Inside");
    uint32_t a = AddEntry(qk::kKindNote, 0, "A");
    uint32_t b = AddEntry(qk::kKindNote, 0, "B");
    uint32_t c = AddEntry(qk::kKindNote, 0, "C");
    auto& list = ShowTab(qk::kKindNote);
    ClickRow(list, a);
    // Control adds C to the selection and leaves B out, so the deletion has to handle two rows
    // that are not neighbours.
    ClickRow(list, c, Qt::ControlModifier);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(EntryNames(qk::kKindNote, 0), (std::vector<std::string>{"B"}));
    EXPECT_EQ(list.SelectedIds(), (std::vector<uint32_t>{b})) << "the entry that took the place";

    ClickRow(list, folder);
    // The answer is set up before Run because the question appears while the command is running.
    AnswerMessage(qk::ids::kMsgDeleteFolder, QMessageBox::No);
    Run(kDelete);
    // Answering No must leave both the folder and its content in place, so the second attempt
    // below starts from the same state.
    EXPECT_NE(Folder(qk::kKindNote, folder), nullptr);
    EXPECT_EQ(EntryNames(qk::kKindNote, folder), (std::vector<std::string>{"Inside"}));

    AnswerMessage(qk::ids::kMsgDeleteFolder, QMessageBox::Yes);
    Run(kDelete);
    EXPECT_EQ(Folder(qk::kKindNote, folder), nullptr);
}

TEST_F(ViewTest, MoveUpIsDisabledOnTheFirstEntryAndMoveDownPastTheLastFolder) {
    uint32_t first = AddFolder(qk::kKindWeb, "First");
    uint32_t last = AddFolder(qk::kKindWeb, "Last");
    uint32_t a = AddEntry(qk::kKindWeb, 0, "A");
    uint32_t b = AddEntry(qk::kKindWeb, 0, "B");
    auto& list = ShowTab(qk::kKindWeb);
    ClickRow(list, a);
    EXPECT_FALSE(Enabled(kMoveUp));
    EXPECT_TRUE(Enabled(kMoveDown));
    ClickRow(list, b);
    EXPECT_TRUE(Enabled(kMoveUp));
    Run(kMoveUp);
    EXPECT_EQ(EntryNames(qk::kKindWeb, 0), (std::vector<std::string>{"B", "A"}));
    // The selection follows the entry by id to its new row, so a repeated command would act on B
    // again.
    EXPECT_EQ(list.SelectedIds(), (std::vector<uint32_t>{b}));
    ClickRow(list, last);
    EXPECT_FALSE(Enabled(kMoveDown)) << "only the root folder follows";
    ClickRow(list, first);
    // First has Last below it to change places with, but nothing above, which is the mirror image
    // of the case before.
    EXPECT_TRUE(Enabled(kMoveDown));
    EXPECT_FALSE(Enabled(kMoveUp));
}

TEST_F(ViewTest, TakingAHeldQuickSlotAsksFirst) {
    uint32_t holder = AddEntry(qk::kKindApp, 0, "Holder");
    uint32_t taker = AddEntry(qk::kKindApp, 0, "Taker");
    ASSERT_TRUE(m_db.AssignQuickSlot(holder, 2, false));
    auto& list = ShowTab(qk::kKindApp);
    // The row icon depends on the slot: 12 for the entry that holds one and 5 for the one that
    // does not. The last check of this test sees the taker change to 12.
    EXPECT_EQ(list.FindRow(holder)->icon, 12);
    EXPECT_EQ(list.FindRow(taker)->icon, 5);
    ClickRow(list, taker);
    // The slot commands have consecutive ids, so adding the slot number to the first id picks the
    // command for slot 2.
    auto state = m_view->CommandTable().State(kAssignQuickSlotFirst + 2);
    ASSERT_TRUE(state);
    // The selected entry is the taker, which has no slot, so the check mark tells that the slot is
    // in use by some entry and not that the selection owns it.
    EXPECT_TRUE(state->checkable && state->checked) << "slot 2 is held";

    AnswerMessage(qk::ids::kMsgQuickSlotTaken, QMessageBox::No);
    Run(kAssignQuickSlotFirst + 2);
    EXPECT_EQ(Entry(holder)->QuickSlot(), 2);
    EXPECT_FALSE(Entry(taker)->HasQuickSlot());

    AnswerMessage(qk::ids::kMsgQuickSlotTaken, QMessageBox::Yes);
    Run(kAssignQuickSlotFirst + 2);
    // Yes moves the slot instead of sharing it: the old holder loses it in the same step, so slot
    // 2 has one owner before and after.
    EXPECT_FALSE(Entry(holder)->HasQuickSlot());
    EXPECT_EQ(Entry(taker)->QuickSlot(), 2);
    EXPECT_EQ(list.FindRow(taker)->icon, 12);
}

TEST_F(ViewTest, CopyPasswordOfAProtectedEntryCopiesNothing) {
    uint32_t open = AddEntry(qk::kKindApp, 0, "Open");
    uint32_t locked = AddEntry(qk::kKindApp, 0, "Locked");
    App(Entry(open))->SetPassword("visible", true);
    App(Entry(locked))->SetPassword("hidden", true);
    Entry(locked)->SetFlag(qk::kEntryPwdProtected, true);
    auto& list = ShowTab(qk::kKindApp);
    ClickRow(list, open);
    // Copying the readable password first puts a known text on the clipboard. Without it, the
    // later check for an empty clipboard could pass although the refused copy had done nothing to
    // it.
    Run(kCopyPassword);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("visible"));
    // The panes are refreshed by hand here, so the test does not depend on when the view would do
    // it.
    m_view->UpdateStatusPanes();
    EXPECT_EQ(m_view->PaneText(qk::ids::kPaneClipboard).toStdString(), qk::LoadString(qk::ids::kPaneClipboard));

    ClickRow(list, locked);
    EXPECT_FALSE(Enabled(kProtectPassword));
    EXPECT_FALSE(Enabled(kChangePassword));
    AnswerMessage(qk::ids::kMsgNothingToCopy, QMessageBox::Ok);
    Run(kCopyPassword);
    // The refused copy also removes "visible" from the clipboard, so the user cannot paste the
    // earlier password by mistake for this one.
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    m_view->UpdateStatusPanes();
    EXPECT_TRUE(m_view->PaneText(qk::ids::kPaneClipboard).isEmpty());
}

TEST_F(ViewTest, SelectionCommandsAreDisabledWhileTheWindowIsHidden) {
    uint32_t entry = AddEntry(qk::kKindApp, 0, "Mail");
    auto& list = ShowTab(qk::kKindApp);
    ClickRow(list, entry);
    // These commands all act on the selected entry. The loop streams the command id so that a
    // failure tells which one stayed enabled.
    const uint32_t commands[] = {kFillLogin, kEditEntry, kRename, kDelete, kCopy, kCopyUserName, kMoveUp};
    EXPECT_TRUE(Enabled(kFillLogin));
    m_window->hide();
    for (uint32_t c : commands) EXPECT_FALSE(Enabled(c)) << c;
    // Searching needs no selected entry, so it stays enabled while the others are off.
    EXPECT_TRUE(Enabled(kFind));
    m_window->show();
    // Nothing is clicked after show(), so the selection must have survived hiding the window.
    EXPECT_TRUE(Enabled(kFillLogin));
}

TEST_F(ViewTest, FillLoginIsOnlyForOneEntryAndUsesTheReferencedEntryOnTheRecentTab) {
    uint32_t folder = AddFolder(qk::kKindApp, "Work");
    uint32_t entry = AddEntry(qk::kKindApp, 0, "Mail");
    auto& list = ShowTab(qk::kKindApp);
    EXPECT_FALSE(Enabled(kFillLogin)) << "nothing selected";
    ClickRow(list, folder);
    EXPECT_FALSE(Enabled(kFillLogin)) << "a folder row";
    m_db.TouchRecent(entry);
    auto& recent = ShowTab(qk::kKindRecent);
    ASSERT_EQ(recent.Model().rowCount(), 1);
    // The recent row has an id of its own, different in meaning from the entry's id: it is used
    // for the click, while GetSelection has to lead back to the entry.
    uint32_t ref = recent.Model().TopRows().front()->id;
    ClickRow(recent, ref);
    ui::ViewSelection sel;
    ASSERT_EQ(m_view->GetSelection(ui::kSelOne | ui::kSelNoFolders, true, sel), 0);
    // The kind is that of the referenced entry and not kKindRecent, so a command can look up kind
    // and id together as it would on the entry's own tab.
    EXPECT_EQ(sel.kind, qk::kKindApp);
    EXPECT_EQ(sel.id, entry);
    EXPECT_TRUE(Enabled(kFillLogin));
    EXPECT_FALSE(Enabled(kOpenEntry)) << "no program path";
}

TEST_F(ViewTest, NewEntryAndFolderGetUniqueNamesAtTheSelection) {
    uint32_t b = AddEntry(qk::kKindNote, 0, "B");
    auto& list = ShowTab(qk::kKindNote);
    // The second run finds the plain name taken and appends "[1]". As it is inserted in front, the
    // numbered folder ends at index 1 and the plain one at index 2.
    Run(kNewFolder);
    Run(kNewFolder);
    // The new folder is selected, so the second one goes before it.
    EXPECT_EQ(m_db.FolderAt(qk::kKindNote, 1)->Name(), qk::LoadString(qk::ids::kNewFolderName) + "[1]");
    EXPECT_EQ(m_db.FolderAt(qk::kKindNote, 2)->Name(), qk::LoadString(qk::ids::kNewFolderName));
    // Clicking B moves the selection from the folder to an entry, which decides where the first
    // new item goes; the second then goes before the first.
    ClickRow(list, b);
    Run(kNewEntry);
    Run(kNewEntry);
    EXPECT_EQ(EntryNames(qk::kKindNote, 0), (std::vector<std::string>{"New Item[1]", "New Item", "B"}));
    // Each new item replaces the selection instead of adding to it.
    EXPECT_EQ(list.SelectedIds().size(), 1u);
}

}  // namespace
}  // namespace qk::test

namespace qk::test {
namespace {

TEST_F(ViewTest, ExpandAllCollapseAllAndSortFollowTheFolders) {
    uint32_t a = AddFolder(qk::kKindApp, "A");
    AddFolder(qk::kKindApp, "B", true);
    AddEntry(qk::kKindApp, a, "zeta");
    AddEntry(qk::kKindApp, a, "Alpha");
    AddEntry(qk::kKindApp, a, "beta");
    auto& list = ShowTab(qk::kKindApp);
    // A starts closed and B open, so there is something to expand as well as something to
    // collapse. With both in the same state one of the two commands would be disabled.
    EXPECT_TRUE(Enabled(qk::cmd::kExpandAll));
    EXPECT_TRUE(Enabled(qk::cmd::kCollapseAll));
    Run(qk::cmd::kExpandAll);
    EXPECT_FALSE(Enabled(qk::cmd::kExpandAll)) << "every folder is open";
    // This looks at the tree view, while the check after collapsing looks at the flag stored in
    // the folder; the two have to change together.
    EXPECT_TRUE(list.isExpanded(list.Model().IndexOf(list.FindRow(a))));
    Run(qk::cmd::kCollapseAll);
    EXPECT_FALSE(Enabled(qk::cmd::kCollapseAll));
    EXPECT_FALSE(Folder(qk::kKindApp, a)->Flags() & qk::kFolderExpanded);

    // With a folder row selected, sorting applies to the entries inside that folder.
    ClickRow(list, a);
    Run(qk::cmd::kSort);
    EXPECT_EQ(EntryNames(qk::kKindApp, a), (std::vector<std::string>{"Alpha", "beta", "zeta"}));
    EXPECT_TRUE(m_db.IsModified());
}

TEST_F(ViewTest, CountsPaneShowsTheTabsEntriesTheTotalAndTheFileSize) {
    AddEntry(qk::kKindApp, 0, "One");
    AddEntry(qk::kKindNote, 0, "Two");
    AddEntry(qk::kKindNote, 0, "Three");
    m_db.SetModified(1);  // the change flag the pane waits for
    ShowTab(qk::kKindNote);
    m_view->UpdateStatusPanes();
    // The text is taken before the document is saved, so its size must have been computed in
    // advance and not read from a file. On the note tab it counts two entries of three in all.
    const QString pane = m_view->PaneText(qk::ids::kPaneCounts);

    // The size is the one the file gets when it is saved now.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("counted.pwd"));
    m_cipher.SetKey(std::string_view("pane-test"));
    ASSERT_TRUE(m_doc->SaveDocument(path.toStdString()));
    EXPECT_EQ(pane, QStringLiteral("Entries: 2 of 3, file size: %1 bytes").arg(QFileInfo(path).size()));
}

}  // namespace
}  // namespace qk::test
