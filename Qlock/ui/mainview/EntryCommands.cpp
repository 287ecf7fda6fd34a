// The commands that create, rename, delete, move and copy entries and folders.

#include <QClipboard>
#include <QGuiApplication>

#include "common/resource_strings.h"
#include "database/DbLock.h"
#include "database/PwdDatabase.h"
#include "docui/MessageBoxes.h"
#include "docui/ResourceText.h"
#include "mainview/QlkView.h"
#include "mainview/ViewCommands.h"
#include "options/Options.h"
#include "rsc/string_ids.h"
#include "treelist/TreeList.h"
#include "viewops/ViewOperations.h"

namespace qk::ui {
namespace {

// The first selected row's id on the current tab, 0 when none.
uint32_t SelectedRowId(CQlkView& view) {
    ViewSelection sel;
    // On the Recent tab this is the id of the entry the row refers to, because GetSelection
    // resolves references there even when not asked to.
    return view.GetSelection(0, false, sel) >= 0 ? sel.id : 0;
}

}  // namespace

// The new entry's place follows from the selected row. The id is kept outside the access scope so
// that Refresh, called after the scope has ended, can select the new row.
void CViewCommands::NewEntry() {
    uint32_t kind = m_view.CurrentKind();
    uint32_t id = 0;
    {
        CDbAccess access(*m_view.Context().lock);
        if (!access) return;
        viewops::EntryPlace place = viewops::PlaceForNewEntry(*access.Db(), kind, SelectedRowId(m_view));
        id = viewops::CreateEntryAt(*access.Db(), kind, place, viewops::kNewItemName);
    }
    m_view.Refresh(kind, id);
}

void CViewCommands::NewFolder() {
    uint32_t kind = m_view.CurrentKind();
    uint32_t id = 0;
    {
        CDbAccess access(*m_view.Context().lock);
        if (!access) return;
        id = viewops::CreateFolderNear(*access.Db(), kind, SelectedRowId(m_view),
                                       qk::LoadString(qk::ids::kNewFolderName));
    }
    m_view.Refresh(kind, id);
}

void CViewCommands::Rename() {
    CTreeList* list = m_view.CurrentList();
    std::vector<ListRow*> rows = list ? list->SelectedRows() : std::vector<ListRow*>();
    // Only the first of several selected rows is edited. The name is changed in the list's own
    // editor, so nothing is written here.
    if (!rows.empty()) list->BeginEdit(rows.front());
}

void CViewCommands::Delete() {
    uint32_t kind = m_view.CurrentKind();
    CTreeList* list = m_view.CurrentList();
    // A tab whose kind is not a stored one has nothing of its own to delete.
    if (!list || !qk::IsStoredKind(kind)) return;
    std::vector<uint32_t> ids = list->SelectedIds();
    uint32_t select = 0;
    {
        CDbAccess access(*m_view.Context().lock);
        if (!access) return;
        // DeleteObjects calls this back with a name when it needs consent, so the question is
        // asked in the middle of the deletion, with the database access still held.
        auto confirm = [this](const std::string& name) {
            return AskYesNo(&m_view, qk::ids::kMsgDeleteFolder, MessageIcon::kQuestion,
                            FormatText(qk::ids::kMsgDeleteFolder, QString::fromStdString(name)));
        };
        if (!viewops::DeleteObjects(*access.Db(), kind, ids, confirm)) return;
        // Read under the same access as the deletion, before another change can replace it; it
        // becomes the selected row.
        select = access->LastChangedId();
    }
    // Recent entries refer to stored ones, so their tab is rebuilt with the current one.
    m_view.Refresh(kind | qk::kKindRecent, select);
}

// m_clipboard is the commands' own store of entries and not the system clipboard. Only Cut
// refreshes, as Copy leaves the rows as they are.
void CViewCommands::CutOrCopy(bool cut) {
    uint32_t kind = m_view.CurrentKind();
    CTreeList* list = m_view.CurrentList();
    if (!list) return;
    {
        CDbAccess access(*m_view.Context().lock);
        if (!access) return;
        if (cut)
            m_clipboard.Cut(*access.Db(), kind, list->SelectedIds());
        else
            m_clipboard.Copy(*access.Db(), kind, list->SelectedIds());
    }
    if (cut) m_view.Refresh(kind | qk::kKindRecent);
}

void CViewCommands::Paste() {
    uint32_t kind = m_view.CurrentKind();
    uint32_t select = 0;
    {
        CDbAccess access(*m_view.Context().lock);
        if (!access) return;
        std::vector<uint32_t> ids =
            m_clipboard.Paste(*access.Db(), viewops::PlaceForNewEntry(*access.Db(), kind, SelectedRowId(m_view)));
        if (ids.empty()) return;
        // Of several pasted objects, the last one is selected.
        select = ids.back();
    }
    m_view.Refresh(kind, select);
}

// Serves both as the test and as the action: `apply` is handed on to MoveStep, and Move passes
// true. More than one selected row is refused through kSelOne.
bool CViewCommands::MoveApplies(bool up, bool apply) {
    ViewSelection sel;
    if (!TabOf(qk::kKindMaskStored) || m_view.GetSelection(kSelOne, false, sel) < 0) return false;
    CDbAccess access(*m_view.Context().lock);
    return access && viewops::MoveStep(*access.Db(), sel.kind, sel.id, up, apply);
}

void CViewCommands::Move(bool up) {
    // Taken before the move, so that the same entry is selected again at its new position.
    uint32_t id = SelectedRowId(m_view);
    if (MoveApplies(up, true)) m_view.Refresh(m_view.CurrentKind(), id);
}

// Sorts just the folder the selection belongs to, not the whole tab.
void CViewCommands::Sort() {
    uint32_t kind = m_view.CurrentKind();
    uint32_t id = SelectedRowId(m_view);
    {
        CDbAccess access(*m_view.Context().lock);
        if (!access) return;
        CPwdFolder* folder = viewops::FolderOfSelection(*access.Db(), kind, id);
        if (!folder) return;
        access->SortEntries(*folder);
        access->SetModified(1);
        access->QueueRefresh(folder->Id(), kind);
    }
    m_view.Refresh(kind, id);
}

// A false result from viewops, like a missing access, skips the rebuild.
void CViewCommands::SetAllExpanded(bool expanded) {
    uint32_t kind = m_view.CurrentKind();
    {
        CDbAccess access(*m_view.Context().lock);
        if (!access || !viewops::SetAllExpanded(*access.Db(), kind, expanded, true)) return;
    }
    m_view.Refresh(kind, SelectedRowId(m_view));
}

void CViewCommands::AssignQuickSlot(int slot) {
    uint32_t kind = m_view.CurrentKind();
    uint32_t id = SelectedRowId(m_view);
    {
        CDbAccess access(*m_view.Context().lock);
        if (!access) return;
        // The first try does not replace an earlier assignment. If it fails, FindEntry tells a
        // missing entry, which ends the command, from a taken slot, which leads to the question.
        // After a Yes the call is repeated with true; a No leaves everything unchanged.
        if (!access->AssignQuickSlot(id, slot, false)) {
            uint32_t mask = qk::kKindMaskStored;
            if (!access->FindEntry(id, mask)) return;
            QString hotkey = QString::fromStdString(m_view.Context().options->SlotHotkeyText(uint32_t(slot)));
            if (!AskYesNo(&m_view, qk::ids::kMsgQuickSlotTaken, MessageIcon::kQuestion,
                          FormatText(qk::ids::kMsgQuickSlotTaken, hotkey)) ||
                !access->AssignQuickSlot(id, slot, true))
                return;
        }
        access->SetModified(1);
        access->TouchRecent(0);
    }
    m_view.Refresh(kind, id);
}

// The order matters: the column widths are saved and the first signal is sent while the old mode
// is still set, and listeners to the second signal see the new one.
void CViewCommands::DetailedColumns() {
    COptions& options = *m_view.Context().options;
    m_view.SaveColumnWidths();
    emit m_view.ColumnModeAboutToChange();
    // Any value other than 0 counts as detailed and becomes 0, so the option is 0 or 1 afterwards.
    options.Details = options.Details ? 0 : 1;
    emit m_view.ColumnModeChanged(options.Details != 0);
    m_view.Refresh(qk::kKindMaskAll, SelectedRowId(m_view), true);
    // Saved last, so that the new mode is included.
    options.SaveSettings(qk::kSaveAll);
}

}  // namespace qk::ui
