// The lists' notifications turned into database changes.

#include <QMetaObject>

#include "database/DbLock.h"
#include "database/PwdDatabase.h"
#include "database/PwdRecentItem.h"
#include "docui/MessageBoxes.h"
#include "docui/ResourceText.h"
#include "mainview/QlkView.h"
#include "mainview/ViewCommands.h"
#include "rsc/command_ids.h"
#include "rsc/string_ids.h"
#include "treelist/TreeList.h"
#include "viewops/ViewOperations.h"

namespace qk::ui {

// Each list's userWord carries its entry kind, so one handler serves the four lists. Drag-over is
// the one code that can answer true; the others are acted on and answer false.
bool CQlkView::OnListNotify(int code, ListNotification& record) {
    uint32_t kind = record.userWord;
    switch (code) {
    case kListEnter:
    case kListDoubleClick:
        OnRowActivated(code, kind, record);
        return false;
    case kListDragOver:
        return DragAllowed(kind, record);
    case kListRenamed:
        RenameRow(kind, record);
        return false;
    case kListExpanded:
    case kListCollapsed: {
        // With no database to reach, the row's new state is simply not recorded.
        CDbAccess access(*m_c.lock);
        if (access) viewops::SetFolderExpanded(*access.Db(), kind, record.id, code == kListExpanded);
        return false;
    }
    case kListDropped:
        DropRows(kind, record);
        return false;
    case kListDelete:
        m_commands->Table().Run(qk::cmd::kDelete);
        return false;
    case kListPendingRefresh:
        ApplyPendingRefreshes();
        return false;
    case kListCheckCell:
        OnCheckCell(kind, record);
        return false;
    default:
        return false;
    }
}

// Looks the row up under the lock and acts once the lock is released. A recently-used row is first
// swapped for the entry it refers to, so both the protection flag and the kind and id given to
// EditEntry belong to the real entry.
void CQlkView::OnRowActivated(int code, uint32_t kind, const ListNotification& record) {
    uint32_t id = record.id;
    bool protectedEntry = false;
    {
        CDbAccess access(*m_c.lock);
        if (!access) return;
        // FindEntry takes the mask as an in-out argument (ShowFound reads the kind back from it),
        // so a copy goes in and kind stays as it was.
        uint32_t mask = kind;
        CPwdItem* entry = access->FindEntry(id, mask);
        if (!entry) return;  // a folder row
        if (kind == qk::kKindRecent) {
            auto* ref = static_cast<CPwdRecentItem*>(entry);
            kind = ref->RefKind();
            id = ref->RefId();
            uint32_t refMask = kind;
            entry = access->FindEntry(id, refMask);
            if (!entry) return;
        }
        protectedEntry = entry->HasFlag(qk::kEntryPwdProtected);
    }
    if (code == kListEnter) {
        // Queued so that the list finishes its own event first. No id is passed along, unlike the
        // double click below, which captures kind and id.
        QMetaObject::invokeMethod(
            this, [this] { m_commands->Table().Run(qk::cmd::kOpenEntry); }, Qt::QueuedConnection);
        return;
    }
    if (protectedEntry) {
        ShowMessage(this, qk::ids::kMsgEntryProtected, MessageIcon::kWarning);
        return;
    }
    // Opened after the double-click's own events are done: a dialog run inside
    // them starts under the list's pointer grab and misses its first input.
    QMetaObject::invokeMethod(
        this, [this, kind, id] { m_commands->EditEntry(kind, id, false); }, Qt::QueuedConnection);
}

// Without a database the answer is false, so the drop is refused.
bool CQlkView::DragAllowed(uint32_t kind, const ListNotification& record) {
    CDbAccess access(*m_c.lock);
    return access && viewops::DropAllowed(*access.Db(), kind, record.id, record.secondId);
}

// The inner block gives up the lock before Refresh takes it again. A refused rename returns
// without rebuilding the list.
void CQlkView::RenameRow(uint32_t kind, ListNotification& record) {
    {
        CDbAccess access(*m_c.lock);
        if (!access) return;
        if (!viewops::RenameObject(*access.Db(), kind, record.id, record.text.toStdString(),
                                   Text(qk::ids::kEmptyFolderName).toStdString()))
            return;
    }
    Refresh(kind, record.id, false);
}

void CQlkView::DropRows(uint32_t kind, ListNotification& record) {
    {
        CDbAccess access(*m_c.lock);
        if (!access || !viewops::MoveByDrop(*access.Db(), kind, record.dragged, record.secondId)) return;
    }
    // The rebuild discards the old rows and their selection, and Refresh can reselect just one id.
    // For dragged ids 7 and 9 it selects 7, and the loop then adds 9. front() needs at least one
    // dragged id here.
    Refresh(kind, record.dragged.front(), false);
    CTreeList* list = ListOfKind(kind);
    for (uint32_t id : record.dragged) list->SelectRowOf(id, true, false);
}

void CQlkView::OnCheckCell(uint32_t kind, const ListNotification& record) {
    CDbAccess access(*m_c.lock);
    if (!access) return;
    uint32_t mask = kind;
    // A row whose id is not an entry of this kind is ignored, and the database is marked modified
    // only after a flag was set.
    if (CPwdItem* entry = access->FindEntry(record.id, mask)) {
        entry->SetFlag(qk::kEntryMarked, record.checkState != 0);
        access->SetModified(1);
    }
}

}  // namespace qk::ui
