// Rebuilding the lists from the database, and their column widths.

#include <QDateTime>
#include <QHeaderView>
#include <QLocale>

#include "database/DbLock.h"
#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "database/PwdRecentItem.h"
#include "database/PwdWebItem.h"
#include "docui/ResourceText.h"
#include "mainview/QlkView.h"
#include "mainview/RowIcons.h"
#include "options/Options.h"
#include "rsc/string_ids.h"
#include "treelist/TreeList.h"

namespace qk::ui {
namespace {

constexpr int kDefaultColumnWidth = 150;
constexpr int kMarkedColumnMax = 50;
constexpr int kLastColumnMin = 50;
constexpr size_t kCommentSummaryMax = 32;

// String ids of the column headings for the two modes. detailedCount has to match the number of
// lines in the detailed string, because FillEntryRow recognises detailed mode by comparing it with
// the list's column count.
struct ColumnSet {
    uint32_t simple;
    uint32_t detailed;
    int detailedCount;
};

ColumnSet ColumnsOf(uint32_t kind) {
    switch (kind) {
    case qk::kKindApp:
        return {qk::ids::kColumnsAppSimple, qk::ids::kColumnsAppDetailed, 5};
    case qk::kKindWeb:
        return {qk::ids::kColumnsWebSimple, qk::ids::kColumnsWebDetailed, 4};
    case qk::kKindNote:
        return {qk::ids::kColumnsNoteSimple, qk::ids::kColumnsNoteDetailed, 2};
    default:
        return {qk::ids::kColumnsRecentSimple, qk::ids::kColumnsRecentDetailed, 2};
    }
}

QString Str(const std::string& s) { return QString::fromStdString(s); }

// Cell 1 keeps the flag as the text "1" or "0" and is shown as a check box; OnCheckCell carries a
// click on it back to the entry.
void SetMarkedCell(ListRow& row, const CPwdItem& entry) {
    row.SetCell(1, entry.HasFlag(qk::kEntryMarked) ? QStringLiteral("1") : QStringLiteral("0"));
    row.cellKinds[1] = kCellCheckBox;
}

}  // namespace

// Rebuilds the chosen lists under one hold of the lock, with painting switched off until the end
// so no half-filled list shows. Without a database the lists keep their present rows. If several
// rebuilt lists contain selectId, the last one in kAllKinds order gets the selection.
void CQlkView::Refresh(uint32_t kindMask, uint32_t selectId, bool applyWidths) {
    CDbAccess access(*m_c.lock);
    if (!access) return;
    setUpdatesEnabled(false);
    ListRow* remembered = nullptr;
    CTreeList* rememberedList = nullptr;
    for (uint32_t kind : qk::kAllKinds) {
        if (!(kindMask & kind)) continue;
        CTreeList* list = ListOfKind(kind);
        if (!list) continue;
        ListRow* found = nullptr;
        RefreshList(*access.Db(), kind, selectId, found);
        if (found) {
            remembered = found;
            rememberedList = list;
        }
    }
    // Selecting waits until the lists are filled and their folders expanded. The remembered
    // pointer is still valid because no rows are deleted after RefreshList found it.
    if (remembered) {
        rememberedList->SelectRowOf(remembered->id, true, true);
        rememberedList->scrollTo(rememberedList->Model().IndexOf(remembered));
    }
    // Widths come after the rebuild, since a change of mode in RefreshList sets up new columns at
    // the default width.
    if (applyWidths) {
        for (uint32_t kind : qk::kAllKinds)
            if ((kindMask & kind) && ListOfKind(kind)) ApplyWidths(*ListOfKind(kind), kind);
    }
    setUpdatesEnabled(true);
}

void CQlkView::RefreshList(CPwdDatabase& db, uint32_t kind, uint32_t selectId, ListRow*& remembered) {
    CTreeList& list = *ListOfKind(kind);
    int wanted = m_c.options->Details ? 2 : 1;
    int& mode = m_listModes[size_t(qk::KindIndex(kind))];
    // Columns are set up again only when the mode changed, so an ordinary refresh leaves the
    // user's column widths alone. The initial mode 0 equals neither 1 nor 2, which makes the first
    // refresh always set them.
    if (mode != wanted) {
        mode = wanted;
        m_columnMode = wanted;
        list.SetGridLines(wanted == 2);
        ColumnSet set = ColumnsOf(kind);
        list.SetColumns(TextLines(wanted == 2 ? set.detailed : set.simple), kDefaultColumnWidth);
    }
    // Done before the folder check, so a kind without a folder list ends up with an empty list,
    // not with stale rows.
    list.DeleteAllRows();
    const auto* folders = db.FolderList(kind);
    if (!folders) return;
    std::vector<ListRow*> toExpand;
    // A null parent puts the entries at the top level, which is how the root folder's entries are
    // shown.
    auto addEntries = [&](const CPwdFolder& folder, ListRow* parent) {
        for (const auto& entry : folder.Entries()) {
            ListRow* row = parent ? list.AddChildRow(parent, Str(entry->Name()), entry->Id())
                                  : list.AddRow(Str(entry->Name()), entry->Id());
            FillEntryRow(list, *row, *entry, kind);
            if (selectId && entry->Id() == selectId) remembered = row;
        }
    };
    // The root folder gets no row of its own. Named folders go in first and the root's entries in
    // a second pass, so with A in the root and B in folder F the order is F, B, A wherever the
    // root stands in the folder list.
    for (const auto& folder : *folders) {
        if (folder->IsRoot()) continue;
        ListRow* row = list.AddRow(Str(folder->Name()), folder->Id(), kRowGroup);
        addEntries(*folder, row);
        if (folder->Flags() & qk::kFolderExpanded) toExpand.push_back(row);
        if (selectId && folder->Id() == selectId) remembered = row;
    }
    for (const auto& folder : *folders)
        if (folder->IsRoot()) addEntries(*folder, nullptr);
    for (ListRow* row : toExpand) list.ExpandRow(row);
}

void CQlkView::FillEntryRow(CTreeList& list, ListRow& row, const CPwdItem& entry, uint32_t kind) {
    row.icon = RowIconIndex(kind, entry.HasQuickSlot() ? entry.QuickSlot() : -1);
    int columns = list.ColumnCount();
    // With any other column count the row keeps just its name and icon, because the cells below
    // would have no columns to go in.
    if (columns != ColumnsOf(kind).detailedCount) return;
    switch (kind) {
    case qk::kKindApp: {
        // The casts in this switch depend on the folders of a kind holding entries of that kind's
        // class and no other.
        const auto& app = static_cast<const CPwdAppItem&>(entry);
        SetMarkedCell(row, entry);
        row.SetCell(2, Str(app.UserName()));
        row.SetCell(3, Str(entry.CommentSummary(kCommentSummaryMax)));
        row.SetCell(4, Str(app.KeySequence()));
        break;
    }
    case qk::kKindWeb: {
        const auto& web = static_cast<const CPwdWebItem&>(entry);
        SetMarkedCell(row, entry);
        row.SetCell(2, Str(web.PageAddress()));
        row.SetCell(3, Str(entry.CommentSummary(kCommentSummaryMax)));
        break;
    }
    case qk::kKindNote:
        SetMarkedCell(row, entry);
        break;
    case qk::kKindRecent: {
        const auto& ref = static_cast<const CPwdRecentItem&>(entry);
        QDateTime used = QDateTime::fromSecsSinceEpoch(ref.LastUse()).toLocalTime();
        QLocale locale = QLocale::system();
        row.SetCell(1, locale.toString(used.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                           locale.toString(used.time(), QLocale::ShortFormat));
        break;
    }
    default:
        break;
    }
}

// Gives each column its stored width, or the default when none is stored, and lets the last one
// fill the remaining space. With a viewport of 700 and stored widths 200, 40, 0, 0 the columns get
// 200, 40, 150 and 310.
void CQlkView::ApplyWidths(CTreeList& list, uint32_t kind) {
    int tab = qk::KindIndex(kind);
    // Five is the most widths handled per list, here and in SaveColumnWidths; further columns keep
    // the width they have.
    int columns = std::min(list.ColumnCount(), 5);
    int before = 0;
    for (int c = 0; c < columns; ++c) {
        int32_t stored = m_c.options->ColumnSizes[size_t(tab)][size_t(c)];
        int width = stored < 1 ? kDefaultColumnWidth : stored;
        if (c == columns - 1) width = std::max({width, list.viewport()->width() - before, kLastColumnMin});
        list.setColumnWidth(c, width);
        before += width;
    }
    // The check box column is capped after the loop so that the cap also wins where it is the last
    // column. A two-column note list in a viewport of 400 with 150 for the first column asks for
    // 250 here and ends at 50.
    if (m_listModes[size_t(tab)] == 2 && qk::IsStoredKind(kind) && columns > 1)
        list.setColumnWidth(1, std::min(list.columnWidth(1), kMarkedColumnMax));
}

void CQlkView::SaveColumnWidths() {
    if (!m_c.options || !m_c.options->Details) return;
    for (uint32_t kind : qk::kAllKinds) {
        CTreeList* list = ListOfKind(kind);
        int tab = qk::KindIndex(kind);
        // Lists not yet rebuilt in detailed mode are skipped, otherwise the widths of their simple
        // columns would overwrite the stored detailed ones.
        if (!list || m_listModes[size_t(tab)] != 2) continue;
        for (int c = 0; c < std::min(list->ColumnCount(), 5); ++c)
            m_c.options->ColumnSizes[size_t(tab)][size_t(c)] = list->columnWidth(c);
    }
    m_c.options->OptionsChanged = 1;
}

}  // namespace qk::ui
