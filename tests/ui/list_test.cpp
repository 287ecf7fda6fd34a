// The lists of the main view driven with the mouse and the keyboard: tabs,
// in-place renaming, drag and drop, expanding and the check-box cell.

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include "common/resource_strings.h"
#include "rsc/command_ids.h"
#include "rsc/string_ids.h"
#include "ui_fixture.h"

namespace qk::test {
namespace {

using ui::CTreeList;
using ui::ListRow;

TEST_F(ViewTest, NewDatabaseShowsFourEmptyTabsInKindOrder) {
    ASSERT_EQ(m_view->TabCount(), 4);
    const uint32_t kinds[] = {qk::kKindWeb, qk::kKindApp, qk::kKindNote, qk::kKindRecent};
    const uint32_t captions[] = {qk::ids::kTabWebLogins, qk::ids::kTabAppLogins, qk::ids::kTabNotes,
                                 qk::ids::kTabRecent};
    for (int i = 0; i < 4; ++i) {
        // A tab carries its kind, not its position, so code must go from tab to list through
        // TabData.
        EXPECT_EQ(m_view->TabData(i), kinds[i]);
        EXPECT_EQ(m_view->TabBar()->tabText(i).toStdString(), qk::LoadString(captions[i]));
        EXPECT_EQ(m_view->ListOfKind(kinds[i])->Model().rowCount(), 0) << "root folders have no row";
    }
    EXPECT_EQ(m_view->CurrentKind(), qk::kKindWeb);
    // Simple mode: one column per list.
    EXPECT_EQ(m_view->ListOfKind(qk::kKindApp)->ColumnCount(), 1);
}

TEST_F(ViewTest, DetailedModeHasTheColumnsOfEachKindAndAMarkedCheckBox) {
    // Entries are added before ShowTab throughout these tests: one added to a list already on show
    // gets no row until a refresh.
    uint32_t id = AddEntry(qk::kKindApp, 0, "Mail");
    Run(qk::cmd::kDetailedColumns);
    EXPECT_EQ(m_view->ListOfKind(qk::kKindApp)->ColumnCount(), 5);
    EXPECT_EQ(m_view->ListOfKind(qk::kKindWeb)->ColumnCount(), 4);
    EXPECT_EQ(m_view->ListOfKind(qk::kKindNote)->ColumnCount(), 2);
    EXPECT_EQ(m_view->ListOfKind(qk::kKindRecent)->ColumnCount(), 2);
    CTreeList& list = ShowTab(qk::kKindApp);
    EXPECT_TRUE(list.GridLines());
    EXPECT_LE(list.columnWidth(1), 50);

    // A click inside the marked cell's box sets flag 0x0010; outside it nothing changes.
    QRect cell = list.visualRect(list.Model().IndexOf(list.FindRow(id), 1));
    // One pixel in from the left edge is still inside the cell but beside the box, which is drawn
    // around the centre.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.left() + 1, cell.center().y()));
    EXPECT_FALSE(Entry(id)->HasFlag(qk::kEntryMarked));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_TRUE(Entry(id)->HasFlag(qk::kEntryMarked));
    EXPECT_TRUE(m_db.IsModified());
    EXPECT_EQ(list.FindRow(id)->Cell(1), QStringLiteral("1"));
    // In detailed mode the widths are kept in ColumnSizes.
    list.setColumnWidth(0, 210);
    // The same command switches back to simple mode. The width set on the application list is
    // found in row 0 of ColumnSizes, although web logins are the first tab.
    Run(qk::cmd::kDetailedColumns);
    EXPECT_EQ(m_options.ColumnSizes[0][0], 210);
    EXPECT_EQ(m_view->ListOfKind(qk::kKindApp)->ColumnCount(), 1);
}

TEST_F(ViewTest, SlowClickRenamesAndASiblingsNameGetsASuffix) {
    AddEntry(qk::kKindApp, 0, "Mail");
    uint32_t other = AddEntry(qk::kKindApp, 0, "Bank");
    CTreeList& list = ShowTab(qk::kKindApp);
    ClickRow(list, other);
    // Without this pause the two clicks would count as a double click, which is not the gesture
    // that renames.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    ClickRow(list, other);  // the second, slow click on the selected row
    // The editor doesn't open within the click itself, so its appearance has to be waited for.
    ASSERT_TRUE(WaitUntil([&] { return list.Editing(); }, 3000));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // Selecting everything makes the typed text replace the old name. "Mail" is taken by the other
    // entry of the same folder, so the name becomes "Mail[1]".
    editor->selectAll();
    QTest::keyClicks(editor, "Mail");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(WaitUntil([&] { return Entry(other)->Name() == "Mail[1]"; })) << Entry(other)->Name();
    EXPECT_EQ(list.FindRow(other)->text, QStringLiteral("Mail[1]"));
    EXPECT_TRUE(m_db.IsModified());
}

TEST_F(ViewTest, RenamingAFolderToNothingGivesTheFolderText) {
    uint32_t folder = AddFolder(qk::kKindApp, "Work");
    CTreeList& list = ShowTab(qk::kKindApp);
    list.SelectRowOf(folder, true, true);
    // Unlike the slow click, the command opens the editor before it returns, so the focus widget
    // can be read at once.
    Run(qk::cmd::kRename);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    // An empty name isn't stored: the folder gets the text from the string resources instead.
    EXPECT_TRUE(
        WaitUntil([&] { return Folder(qk::kKindApp, folder)->Name() == qk::LoadString(qk::ids::kEmptyFolderName); }));
}

TEST_F(ViewTest, DroppingTwoEntriesOnAFolderAppendsThemInOrderAndExpandsIt) {
    uint32_t folder = AddFolder(qk::kKindApp, "Work");
    AddEntry(qk::kKindApp, folder, "Inside");
    uint32_t a = AddEntry(qk::kKindApp, 0, "Alpha");
    // This entry lies between the two dragged ones and isn't selected, so it shows that the
    // selection moves and not the range of rows.
    AddEntry(qk::kKindApp, 0, "Between");
    uint32_t b = AddEntry(qk::kKindApp, 0, "Beta");
    CTreeList& list = ShowTab(qk::kKindApp);
    ClickRow(list, a);
    ClickRow(list, b, Qt::ControlModifier);
    ASSERT_EQ(list.SelectedIds(), (std::vector<uint32_t>{a, b}));
    // Dragging one selected row takes the whole selection along. The entries land behind "Inside",
    // in list order.
    DragRow(list, a, folder);
    EXPECT_EQ(EntryNames(qk::kKindApp, folder), (std::vector<std::string>{"Inside", "Alpha", "Beta"}));
    EXPECT_EQ(EntryNames(qk::kKindApp, 0), (std::vector<std::string>{"Between"}));
    EXPECT_TRUE(Folder(qk::kKindApp, folder)->Flags() & qk::kFolderExpanded);
    EXPECT_TRUE(list.isExpanded(list.Model().IndexOf(list.FindRow(folder))));
    // Both rows are looked up again by id, since the drop may have rebuilt them.
    EXPECT_EQ(list.FindRow(a)->parent, list.FindRow(folder));
}

TEST_F(ViewTest, AFolderDroppedOnAnEntryRowIsRefused) {
    uint32_t folder = AddFolder(qk::kKindApp, "Work");
    uint32_t other = AddFolder(qk::kKindApp, "Home");
    uint32_t entry = AddEntry(qk::kKindApp, 0, "Alpha");
    CTreeList& list = ShowTab(qk::kKindApp);
    // The drop rule is first asked directly, without the mouse: id is the dragged row, secondId
    // the row under the pointer and userWord the kind of the list.
    ui::ListNotification over;
    over.userWord = qk::kKindApp;
    over.id = folder;
    over.secondId = entry;
    EXPECT_FALSE(m_view->OnListNotify(ui::kListDragOver, over));
    over.secondId = ui::kNoRow;
    EXPECT_FALSE(m_view->OnListNotify(ui::kListDragOver, over)) << "a folder over empty space";
    over.secondId = other;
    EXPECT_TRUE(m_view->OnListNotify(ui::kListDragOver, over));

    ClickRow(list, folder);
    DragRow(list, folder, entry);
    // Work was added first and so stands at index 1, before Home. It would have moved if the drop
    // had been carried out.
    EXPECT_EQ(m_db.FolderAt(qk::kKindApp, 1)->Id(), folder) << "index 0 is the root folder";
    EXPECT_EQ(EntryNames(qk::kKindApp, 0), (std::vector<std::string>{"Alpha"}));
    // This also shows that adding through the fixture leaves the database unmodified, which gives
    // the checks for a modified database in the other tests their meaning.
    EXPECT_FALSE(m_db.IsModified());
}

TEST(TreeListRows, SelectionPositionAndIdsFollowListOrder) {
    // Rows keep their place without searches; the answers stay those of
    // list order, collapsed children included.
    CTreeList list;
    list.SetColumns({QStringLiteral("Name")}, 100);
    ListRow* work = list.AddRow(QStringLiteral("Work"), 1, qk::ui::kRowGroup);
    ListRow* home = list.AddRow(QStringLiteral("Home"), 2, qk::ui::kRowGroup);
    ListRow* mail = list.AddChildRow(work, QStringLiteral("Mail"), 3);
    ListRow* bank = list.AddChildRow(home, QStringLiteral("Bank"), 4);
    // The rows are selected in the order 4, 3, 1, with the last argument false after the first
    // call so that earlier rows stay selected. SelectedIds must still give 1, 3, 4. Row 1 is a
    // group, so selecting from code can mix groups and children.
    list.SelectRowOf(4, true, true);
    list.SelectRowOf(3, true, false);
    list.SelectRowOf(1, true, false);
    EXPECT_EQ(list.SelectedIds(), (std::vector<uint32_t>{1, 3, 4}));
    // Positions count each group followed by its children: Work 0, Mail 1, Home 2, Bank 3, even
    // though Home was added before Mail.
    EXPECT_EQ(list.ShownIndex(work), 0);
    EXPECT_EQ(list.ShownIndex(mail), 1);
    EXPECT_EQ(list.ShownIndex(home), 2);
    EXPECT_EQ(list.ShownIndex(bank), 3);
    // A child added later to an earlier folder moves the rows after it.
    ListRow* chat = list.AddChildRow(work, QStringLiteral("Chat"), 5);
    // Chat goes in behind Mail at 2, which pushes Home to 3 and Bank to 4. Stored positions have
    // to be renewed after such an insertion.
    EXPECT_EQ(list.ShownIndex(chat), 2);
    EXPECT_EQ(list.ShownIndex(bank), 4);
    EXPECT_EQ(list.FindRow(5), chat);
    // A repeated id: the first row in list order, as before.
    ListRow* again = list.AddChildRow(home, QStringLiteral("Mail again"), 3);
    EXPECT_EQ(list.FindRow(3), mail);
    EXPECT_NE(again, mail);
    // Clearing the rows must also empty the lookup by id and the selection, or both would go on
    // naming rows that are gone.
    list.DeleteAllRows();
    EXPECT_EQ(list.FindRow(3), nullptr);
    EXPECT_TRUE(list.SelectedIds().empty());
}

// The rule holds both ways. A Ctrl click on a folder leaves selected entries as they are, and a
// Ctrl click on an entry leaves a selected folder as it is; a plain click replaces the selection.
TEST_F(ViewTest, AFolderRowIsSelectedOnlyAlone) {
    uint32_t folder = AddFolder(qk::kKindApp, "Work");
    uint32_t a = AddEntry(qk::kKindApp, 0, "Alpha");
    uint32_t b = AddEntry(qk::kKindApp, 0, "Beta");
    CTreeList& list = ShowTab(qk::kKindApp);
    ClickRow(list, a);
    ClickRow(list, folder, Qt::ControlModifier);
    EXPECT_EQ(list.SelectedIds(), (std::vector<uint32_t>{a}));
    ClickRow(list, b, Qt::ControlModifier);
    EXPECT_EQ(list.SelectedIds(), (std::vector<uint32_t>{a, b}));
    ClickRow(list, folder);
    ClickRow(list, a, Qt::ControlModifier);
    EXPECT_EQ(list.SelectedIds(), (std::vector<uint32_t>{folder}));
}

TEST_F(ViewTest, NumpadKeysExpandAndCollapseAndSetTheFolderFlag) {
    uint32_t folder = AddFolder(qk::kKindApp, "Work");
    AddEntry(qk::kKindApp, folder, "Inside");
    CTreeList& list = ShowTab(qk::kKindApp);
    ClickRow(list, folder);
    QTest::keyClick(&list, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_TRUE(Folder(qk::kKindApp, folder)->Flags() & qk::kFolderExpanded);
    EXPECT_FALSE(m_db.IsModified()) << "expanding is not a change of the database";
    QTest::keyClick(&list, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_FALSE(Folder(qk::kKindApp, folder)->Flags() & qk::kFolderExpanded);
    // Expands the folder again, so that the click on the mark below has something to collapse.
    QTest::keyClick(&list, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_TRUE(list.isExpanded(list.Model().IndexOf(list.FindRow(folder))));
    // The expand mark of the selected folder row collapses it.
    QRect item = list.visualRect(list.Model().IndexOf(list.FindRow(folder)));
    // The item's rectangle starts to the right of the expand mark, so half an indentation to its
    // left hits the middle of the mark.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(item.left() - list.indentation() / 2, item.center().y()));
    EXPECT_FALSE(Folder(qk::kKindApp, folder)->Flags() & qk::kFolderExpanded);
}

}  // namespace
}  // namespace qk::test

namespace qk::test {
namespace {

TEST_F(ViewTest, PendingRefreshesBringOutsideChangesIntoTheLists) {
    auto& list = ShowTab(qk::kKindWeb);
    uint32_t id = AddEntry(qk::kKindWeb, 0, "Added elsewhere");
    EXPECT_EQ(list.Model().rowCount(), 0) << "not shown before the refresh";
    // The queue names the folder and kind to reload. The last changed id decides which row is
    // selected once the list has been filled again.
    m_db.QueueRefresh(0, qk::kKindWeb);
    m_db.SetLastChangedId(id);
    ui::ListNotification record;
    m_view->OnListNotify(ui::kListPendingRefresh, record);
    ASSERT_NE(list.FindRow(id), nullptr);
    EXPECT_EQ(list.SelectedIds(), std::vector<uint32_t>{id});
    EXPECT_TRUE(m_db.PendingRefreshes().empty());
    // A busy database is skipped and keeps its queue.
    m_db.QueueRefresh(0, qk::kKindWeb);
    // With the lock held here, the refresh must return without waiting and without dropping the
    // request, so that a later refresh can still carry it out.
    ASSERT_TRUE(m_lock.Acquire());
    m_view->ApplyPendingRefreshes();
    m_lock.Release();
    EXPECT_EQ(m_db.PendingRefreshes().size(), 1u);
}

}  // namespace
}  // namespace qk::test
