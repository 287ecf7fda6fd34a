// The commands that log into another program: they post a login request to
// the main frame, which brings the target forward and types or fills.

#include "database/DbLock.h"
#include "database/PwdDatabase.h"
#include "database/PwdRecentItem.h"
#include "dialogs/LoginChoiceDialogs.h"
#include "dialogs/WindowPicker.h"
#include "docui/ResourceText.h"
#include "mainview/BusyGuard.h"
#include "mainview/QlkView.h"
#include "mainview/ViewCommands.h"
#include "rsc/dialog_ids.h"
#include "rsc/string_ids.h"

namespace qk::ui {

using namespace qk::login;

namespace {

// Flags of the login requests, by the command that sends them.
constexpr uint32_t kFlagsFillLogin = kReqCheckFieldIfOption | kReqNoConfirmation | kReqWebNoNewWindow;
// A login chosen for the last window fills its password only.
constexpr uint32_t kFlagsChosenIntoLast = kFlagsFillLogin | kReqPasswordOnly;
// Used with a target chosen from the last window or a picker; unlike kFlagsFillLogin it also
// allows the program to be started.
constexpr uint32_t kFlagsChosen = kFlagsFillLogin | kReqStartProgram;
// kReqBusyRaised tells the receiver that the sender has raised the busy counter, so it belongs
// only to requests sent after RaiseBusy.
constexpr uint32_t kFlagsMarked = kFlagsChosen | kReqBusyRaised;
// Neither kReqNoConfirmation nor kReqCheckFieldIfOption is set here, unlike for the chosen logins.
constexpr uint32_t kFlagsRecent = kReqWebNoNewWindow;
constexpr uint32_t kFlagsOpenWeb = kReqWebOpenNewWindow;
constexpr uint32_t kFlagsOpenApp = kReqStartProgram;

}  // namespace

// Without a sink the request is dropped silently; callers get no result either way.
void CViewCommands::Post(uint32_t target, uint32_t kind, uint32_t id, uint32_t flags) {
    if (ILoginRequestSink* sink = m_view.Context().sink)
        sink->PostLoginRequest(MakeLoginRequest(target, kind, id, flags));
}

// Opens its own short access, and skips the update if the database can't be had.
void CViewCommands::Touch(uint32_t id) {
    CDbAccess access(*m_view.Context().lock);
    if (access) access->TouchRecent(id);
}

void CViewCommands::FillLogin(bool variant1, bool variant2, bool pickAtOnce) {
    const ViewContext& c = m_view.Context();
    ViewSelection sel;
    // The condition covers both variants: a request for one field needs an app or web entry, while
    // a full login also accepts a note.
    if (!OneEntryOf(variant1 || variant2 ? (qk::kKindApp | qk::kKindWeb) : qk::kKindMaskStored, &sel) || !c.windows)
        return;
    PickedWindow picked;
    bool ok;
    {
        CBusyGuard busy(c.document);
        ok = RunWindowPicker(m_view.window(), *c.windows, WindowHandle(m_view.window()->winId()), pickAtOnce, picked,
                             c.resources);
    }
    if (!ok || !picked.window) return;
    // The picked window may be a control inside another window. Its top-level window is brought
    // forward, but the request below still names the picked one.
    c.windows->SetForegroundWindow(c.windows->TopLevelWindow(picked.window));
    Touch(sel.id);
    uint32_t flags = kFlagsFillLogin | (variant1 ? kReqPasswordOnly : 0) | (variant2 ? kReqUserNameOnly : 0);
    Post(picked.window, sel.kind, sel.id, flags);
}

void CViewCommands::Open() {
    ViewSelection sel;
    if (!OpenApplies() || !OneEntryOf(qk::kKindApp | qk::kKindWeb, &sel)) return;
    Touch(sel.id);
    // Target 0 means that no window is given; the flags make the receiver open a new web window or
    // start the program instead.
    Post(0, sel.kind, sel.id, sel.kind == qk::kKindWeb ? kFlagsOpenWeb : kFlagsOpenApp);
}

// With preselectKinds 0 the selection is not looked at and nothing is preselected. The guard lives
// until the dialog has returned its result, so callers need none of their own for it.
std::optional<LoginChoice> CViewCommands::ChooseLogin(uint32_t kinds, uint32_t preselectKinds, const QString& title,
                                                      uint32_t templateId) {
    const ViewContext& c = m_view.Context();
    ViewSelection sel;
    uint32_t preselect = preselectKinds && OneEntryOf(preselectKinds, &sel) ? sel.id : 0;
    CBusyGuard busy(c.document);
    return RunLoginTreeDialog(m_view.window(), *c.lock, kinds, preselect, title, templateId);
}

void CViewCommands::FillChosenIntoLastWindow() {
    std::optional<LoginChoice> choice = ChooseLogin(qk::kKindApp | qk::kKindWeb, qk::kKindApp | qk::kKindWeb,
                                                    Text(qk::ids::kTitleChooseLogin), qk::dlg::kLoginTreeChoose);
    if (!choice) return;
    Touch(choice->id);
    // The target is read after the dialog has closed, not before it opened.
    Post(LastTarget(), choice->kind, choice->id, kFlagsChosenIntoLast);
}

// Notes are offered too, and nothing is preselected.
void CViewCommands::FillChosenTree() {
    const ViewContext& c = m_view.Context();
    if (!LastTargetExists()) return;
    std::optional<LoginChoice> choice = ChooseLogin(qk::kKindMaskStored, 0, QString(), qk::dlg::kLoginTreeChoose);
    if (choice) Post(LastTarget(), choice->kind, choice->id, kFlagsChosen);
    // Checked again because the target may have closed while the dialog was open. This also runs
    // after a cancelled choice.
    if (LastTargetExists() && !m_view.window()->isVisible()) c.windows->SetForegroundWindow(LastTarget());
}

void CViewCommands::FillChosenList() {
    const ViewContext& c = m_view.Context();
    // The dialog's event loop can deliver this command a second time. The open dialog is then
    // brought forward instead of a second one being started.
    if (m_listDialog) {
        m_listDialog->raise();
        m_listDialog->activateWindow();
        return;
    }
    if (!LastTargetExists()) return;
    LoginChoice initial{m_listKind, m_listId};
    ViewSelection sel;
    // The choice of the last run wins; the view's selection is used only while none is remembered.
    if (!m_listId && OneEntryOf(qk::kKindMaskStored, &sel)) initial = {sel.kind, sel.id};
    // Held to the end of the method, so it also covers the window picker.
    CBusyGuard busy(c.document);
    CLoginListDialog dialog(*c.lock, initial, m_view.window());
    m_listDialog = &dialog;
    bool ok = dialog.exec() == QDialog::Accepted;
    // The dialog is a local object, so the pointer is reset right after exec() and before anything
    // can return.
    m_listDialog = nullptr;
    std::optional<LoginChoice> choice = dialog.Choice();
    if (ok && choice) {
        m_listKind = choice->kind;
        m_listId = choice->id;
        WindowHandle target = LastTarget();
        // A picked window replaces the last target. Cancelling the picker sends nothing, but the
        // entry chosen above stays remembered.
        if (dialog.PickWindow()) {
            PickedWindow picked;
            if (!c.windows || !RunWindowPicker(m_view.window(), *c.windows, WindowHandle(m_view.window()->winId()),
                                               false, picked, c.resources))
                return;
            target = picked.window;
        }
        // Choice 1 sends the password only, 2 the user name only, and other values the whole
        // login.
        uint32_t flags = kFlagsChosen | (dialog.SendChoice() == 1 ? kReqPasswordOnly : 0) |
                         (dialog.SendChoice() == 2 ? kReqUserNameOnly : 0);
        Post(target, choice->kind, choice->id, flags);
    }
    if (LastTargetExists() && !m_view.window()->isVisible()) c.windows->SetForegroundWindow(LastTarget());
}

void CViewCommands::FillQuickSlot(int slot) {
    if (!LastTargetExists() || slot < 0 || slot >= qk::kQuickSlotCount) return;
    CQuickSlotInfo info;
    {
        CDbAccess access(*m_view.Context().lock);
        if (!access) return;
        std::vector<CQuickSlotInfo> table;
        access->QuickSlotTable(table);
        // Relies on QuickSlotTable filling the table at least up to this slot. The row is copied,
        // so it can be used after the access ends; id 0 marks an empty slot.
        info = table[size_t(slot)];
        if (!info.id) return;
        access->TouchRecent(info.id);
    }
    Post(LastTarget(), info.kind, info.id, kFlagsChosen);
}

void CViewCommands::FillRecent(int index) {
    if (!LastTargetExists()) return;
    uint32_t kind = 0, id = 0;
    {
        CDbAccess access(*m_view.Context().lock);
        if (!access) return;
        CPwdFolder* recent = access->RootFolder(qk::kKindRecent);
        auto* ref = recent ? static_cast<CPwdRecentItem*>(recent->EntryAt(index)) : nullptr;
        if (!ref) return;
        uint32_t mask = ref->RefKind();
        // The entry behind a recent item may be gone; then nothing is touched or sent.
        if (!access->FindEntry(ref->RefId(), mask)) return;
        // Kind and id are copied before TouchRecent works on the recent list, and `ref` is not
        // used after it.
        kind = ref->RefKind();
        id = ref->RefId();
        access->TouchRecent(id);
    }
    Post(LastTarget(), kind, id, kFlagsRecent);
}

void CViewCommands::FillMarked(int index) {
    uint32_t kind = 0, id = 0;
    {
        CDbAccess access(*m_view.Context().lock);
        if (!access) return;
        std::vector<CPwdItem*> marked;
        access->MarkedEntries(marked);
        // The list is collected anew on each call, so an index from an earlier one may be out of
        // range.
        if (index < 0 || index >= int(marked.size())) return;
        kind = marked[size_t(index)]->Kind();
        id = marked[size_t(index)]->Id();
        access->TouchRecent(id);
    }
    // The receiver lowers the counter again (flag 0x80).
    CQlkDoc* doc = m_view.Context().document;
    // Raised only when there is a sink: without one the request goes nowhere and nobody would
    // lower the counter.
    if (doc && m_view.Context().sink) doc->RaiseBusy();
    Post(LastTarget(), kind, id, kFlagsMarked);
}

}  // namespace qk::ui
