// New entry with wizard and Edit with wizard: the record wizard for
// application logins and the capture wizard for web logins, run on the
// entry's data, which is written back after Finish.

#include <QWidget>

#include "CaptureWizard.h"
#include "database/DbLock.h"
#include "database/PwdDatabase.h"
#include "database/PwdAppItem.h"
#include "database/PwdWebItem.h"
#include "docui/MessageBoxes.h"
#include "mainview/BusyGuard.h"
#include "mainview/QlkView.h"
#include "mainview/ViewCommands.h"
#include "mainview/WebEntryEditing.h"
#include "options/Options.h"
#include "rsc/string_ids.h"
#include "viewops/ViewOperations.h"
#include "wizard/RecordWizard.h"

namespace qk::ui {

namespace {

constexpr int kCommentMaxChars = 1024;

// `editedId`: the entry the copy was made of (0 for a new entry); its own name is no clash.
bool RunCaptureWizardOn(CQlkView& view, CPwdWebItem& web, uint32_t folderId, uint32_t editedId,
                        QPointer<QWidget>& running) {
    // Id 0 stands for a new entry, so the id alone selects the mode.
    const bool editing = editedId != 0;
    const ViewContext& c = view.Context();
    ie::ui::CCaptureWizardData data;
    CDbLock* lock = c.lock;
    const uint32_t ignoreId = editedId;
    data.nameUnique = [lock, folderId, ignoreId](const std::string& name) {
        CDbAccess access(*lock);
        return !access || access->IsEntryNameUnique(folderId, name, ignoreId);
    };
    data.editing = editing;
    // The name is passed in both modes because a new entry arrives with a proposed one; the other
    // fields are loaded only for editing, and a new entry starts from the record's defaults.
    data.name = web.Name();
    if (editing) {
        data.comment = web.Comment();
        data.webMode = web.WebMode();
        data.autoFill = web.HasFlag(kEntryAutoLogin);
        data.secondOption = web.HasFlag(kEntryUserOption);
        if (web.Page()) data.captured = web.Page()->Clone();
    }
    ie::ui::CCaptureWizardEnv env;
    env.resources = c.resources;
    env.windows = c.windows;
    env.automation = c.browser;
    env.ownWindow = WindowHandle(view.window()->winId());
    env.mainWindow = view.window();
    if (COptions* options = c.options) {
        env.generate = GeneratorDialogFor(view, *options);
        env.pageAttempts = int(options->WebPageTout);
    }
    // `running` is the caller's m_wizard, through which a second wizard command finds the open
    // window.
    env.running = &running;
    if (!ie::ui::RunCaptureWizard(data, env, view.window())) return false;
    web.SetName(data.name);
    // Cut as a QString, so the limit counts UTF-16 units and not bytes: 1024 letters é take 2048
    // bytes in UTF-8 and still fit.
    web.SetComment(QString::fromStdString(data.comment).left(kCommentMaxChars).toStdString());
    web.SetWebMode(uint16_t(data.webMode));
    web.SetFlag(kEntryAutoLogin, data.autoFill);
    web.SetFlag(kEntryUserOption, data.secondOption);
    // Without a new capture the entry keeps its page, so an edit that only renames it does not
    // lose the page.
    if (data.result) web.SetPage(std::move(data.result));
    return true;
}

bool RunRecordWizardOn(CQlkView& view, CPwdAppItem& app, uint32_t folderId, uint32_t editedId,
                       QPointer<QWidget>& running) {
    const bool editing = editedId != 0;
    const ViewContext& c = view.Context();
    wizard::CRecordWizardData data;
    if (editing)
        LoadRecordWizard(data, app);
    else
        data.entryName = app.Name();
    data.folderId = folderId;
    data.entryId = editedId;
    CRecordWizardEnv env;
    env.resources = c.resources;
    env.windows = c.windows;
    env.ownWindow = WindowHandle(view.window()->winId());
    CDbLock* lock = c.lock;
    const uint32_t ignoreId = data.entryId;
    // Has three answers, unlike the capture wizard's check: nullopt reports that the database was
    // busy and the name could not be judged.
    env.nameUnique = [lock, folderId, ignoreId](const std::string& name) -> std::optional<bool> {
        CDbAccess access(*lock);
        if (!access) return std::nullopt;
        return access->IsEntryNameUnique(folderId, name, ignoreId);
    };
    env.running = &running;
    if (!RunRecordWizard(data, env, view.window())) return false;
    // Reached only after Finish, so a cancelled wizard leaves `app` unchanged.
    StoreRecordWizard(data, app);
    return true;
}

}  // namespace

// The guard lives until the wizard returns, so the document counts as busy for the whole run. Each
// downcast rests on the Kind() test before it; other kinds, such as notes, return false.
bool CViewCommands::RunWizard(CPwdItem& entry, uint32_t folderId, uint32_t editedId) {
    CBusyGuard busy(m_view.Context().document);
    if (entry.Kind() == kKindWeb)
        return RunCaptureWizardOn(m_view, static_cast<CPwdWebItem&>(entry), folderId, editedId, m_wizard);
    if (entry.Kind() == kKindApp)
        return RunRecordWizardOn(m_view, static_cast<CPwdAppItem&>(entry), folderId, editedId, m_wizard);
    return false;
}

// Works in two locked steps with the wizard between them, because the lock must not be held while
// the user works. The entry belongs to this method until the second step inserts it.
void CViewCommands::NewEntryWithWizard() {
    // Only one wizard runs at a time; a further command brings the open one to the front.
    if (m_wizard) {
        m_wizard->raise();
        m_wizard->activateWindow();
        return;
    }
    const ViewContext& c = m_view.Context();
    const uint32_t kind = m_view.CurrentKind();
    if (!(kind & (kKindApp | kKindWeb))) {
        ShowMessage(&m_view, ids::kMsgNoListOnTab, MessageIcon::kStop);
        return;
    }
    ViewSelection sel;
    // Without a usable selection the id is 0, and PlaceForNewEntry then has no row to go by.
    const uint32_t selectedId = m_view.GetSelection(0, false, sel) >= 0 ? sel.id : 0;
    std::unique_ptr<CPwdItem> entry;
    uint32_t folderId = 0;
    {
        CDbAccess access(*c.lock);
        if (!access) return;
        viewops::EntryPlace place = viewops::PlaceForNewEntry(*access.Db(), kind, selectedId);
        entry = CreatePwdEntry(kind);
        if (!entry || !place.folder) return;
        entry->SetName(viewops::UniqueEntryName(*access.Db(), kind, *place.folder, viewops::kNewItemName));
        // The id is kept instead of the folder pointer, which must not be used once the lock is
        // released.
        folderId = place.folder->Id();
    }
    if (!RunWizard(*entry, folderId, 0)) return;
    // Read before the entry is moved into the database, since the pointer is empty afterwards and
    // Refresh still needs the id.
    const uint32_t id = entry->Id();
    {
        CDbAccess access(*c.lock);
        if (!access) return;
        // The place is looked up again because the database may have changed while the wizard was
        // open.
        viewops::EntryPlace place = viewops::PlaceForNewEntry(*access.Db(), kind, selectedId);
        if (!place.folder) return;
        // Expands the folder so that the new row can be seen; the OR keeps its other flags.
        place.folder->SetFlags(uint16_t(place.folder->Flags() | kFolderExpanded));
        viewops::InsertEntryAt(*access.Db(), place, std::move(entry));
    }
    m_view.Refresh(kind, id);
}

// The wizard edits a duplicate, and the stored entry changes only after Finish, in one step under
// the lock.
void CViewCommands::EditWithWizard() {
    if (m_wizard) {
        m_wizard->raise();
        m_wizard->activateWindow();
        return;
    }
    ViewSelection sel;
    if (!OneEntryOf(kKindApp | kKindWeb, &sel)) return;
    const ViewContext& c = m_view.Context();
    std::unique_ptr<CPwdItem> copy;
    uint32_t folderId = 0;
    {
        CDbAccess access(*c.lock);
        if (!access) return;
        uint32_t mask = sel.kind;
        CPwdFolder* folder = nullptr;
        CPwdItem* entry = access->FindEntry(sel.id, mask, nullptr, &folder);
        if (!entry || !folder) return;
        // A protected entry leaves `copy` null, and the message for it is shown further down,
        // after the lock is released.
        if (!entry->HasFlag(kEntryPwdProtected)) {
            copy = entry->Duplicate();
            folderId = folder->Id();
        }
    }
    if (!copy) {
        ShowMessage(&m_view, ids::kMsgEntryProtected, MessageIcon::kWarning);
        return;
    }
    if (!RunWizard(*copy, folderId, sel.id)) return;
    // The entry is searched again by id, as it may be gone by now; in that case the edits are
    // dropped and no list is refreshed.
    if (!WithEntry(sel.kind, sel.id, [&copy](CPwdDatabase& db, CPwdItem& entry) {
            entry.CopyFrom(*copy);
            db.SetModified(1);
            db.TouchRecent(0);
        }))
        return;
    // kKindRecent is added so that the list of recent entries is refreshed along with the entry's
    // own.
    m_view.Refresh(sel.kind | kKindRecent, sel.id);
}

}  // namespace qk::ui
