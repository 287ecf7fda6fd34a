/*
 * Fills the command table that ties each command number to an action and, where one is given, an
 * enabling rule, and defines the selection tests those rules share. The table is built once, in
 * the constructor; its lambdas keep a pointer to this object and ask the view, the host, the
 * options or the database again at every call, so no answer is cached. Tests here that open the
 * database hold its lock only while they run and answer false when they cannot get it, which
 * leaves the command disabled or unchecked for the moment.
 */
#include "mainview/ViewCommands.h"

#include "database/DbLock.h"
#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "mainview/QlkView.h"
#include "options/Options.h"
#include "rsc/command_ids.h"
#include "targets/WindowSystem.h"
#include "treelist/TreeList.h"

namespace qk::ui {

using namespace qk::cmd;

namespace {

// Kinds are single bits, so a set is built with | and tested with &: a note matches kAWN but not
// kA | kW.
constexpr uint32_t kA = qk::kKindApp;
constexpr uint32_t kW = qk::kKindWeb;
constexpr uint32_t kN = qk::kKindNote;
constexpr uint32_t kAWN = kA | kW | kN;

}  // namespace

// The table's lambdas capture this, so the object must stay at its address for as long as the
// table is used.
CViewCommands::CViewCommands(CQlkView& view) : m_view(view) { BuildTable(); }
CViewCommands::~CViewCommands() = default;

// `out` is written even when the answer is false, so a caller must check the result before it uses
// the selection.
bool CViewCommands::OneEntryOf(uint32_t kinds, ViewSelection* out) {
    ViewSelection sel;
    bool ok = m_view.GetSelection(kSelOne | kSelNoFolders, true, sel) >= 0 && (sel.kind & kinds);
    if (out) *out = sel;
    return ok;
}

// Leaves out kSelOne, so unlike OneEntryOf it does not ask for a single entry; Cut and Copy are
// enabled by it.
bool CViewCommands::EntriesOf(uint32_t kinds) {
    ViewSelection sel;
    return m_view.GetSelection(kSelNoFolders, false, sel) >= 0 && (sel.kind & kinds);
}

// Looks at the tab alone and ignores the selection, so New folder is available on a tab where
// nothing is selected.
bool CViewCommands::TabOf(uint32_t kinds) { return (m_view.CurrentKind() & kinds) != 0; }

// Passes no flags, so neither a single row nor the exclusion of folders is asked for; Rename and
// Delete use it for that reason.
bool CViewCommands::AnyRowOf(uint32_t kinds, ViewSelection* out) {
    ViewSelection sel;
    bool ok = m_view.GetSelection(0, false, sel) >= 0 && (sel.kind & kinds);
    if (out) *out = sel;
    return ok;
}

// A fresh iteration state starts at the beginning, so the first call to Iterate settles the
// question: null means that no entry of these kinds exists. Bits outside kKindMaskStored are
// dropped first.
bool CViewCommands::AnyEntryExists(uint32_t kinds) {
    CDbAccess access(*m_view.Context().lock);
    if (!access) return false;
    CDbIterState state(kinds & qk::kKindMaskStored);
    return access->Iterate(state) != nullptr;
}

uint32_t CViewCommands::LastTarget() {
    const ViewContext& c = m_view.Context();
    return c.host->LastTargetWindow();
}

// The remembered handle can outlive its window, so a nonzero value is not enough and the window
// system is asked as well.
bool CViewCommands::LastTargetExists() {
    const ViewContext& c = m_view.Context();
    WindowHandle w = LastTarget();
    return w && c.windows && c.windows->IsWindow(w);
}

// `use` runs with the lock held and its references are good only during that call, so it should be
// short and keep neither of them. A true result says that `use` ran, not that it changed anything.
bool CViewCommands::WithEntry(uint32_t kind, uint32_t id, const std::function<void(CPwdDatabase&, CPwdItem&)>& use) {
    CDbAccess access(*m_view.Context().lock);
    if (!access) return false;
    uint32_t mask = kind;
    CPwdItem* entry = access->FindEntry(id, mask);
    if (!entry) return false;
    use(*access.Db(), *entry);
    return true;
}

// `open` starts as false, so an entry that is gone or a busy database counts as protected, and the
// commands that need an unprotected password stay disabled.
bool CViewCommands::NotProtected(const ViewSelection& sel) {
    bool open = false;
    WithEntry(sel.kind, sel.id, [&open](CPwdDatabase&, CPwdItem& e) { open = !e.HasFlag(qk::kEntryPwdProtected); });
    return open;
}

bool CViewCommands::OpenApplies() {
    ViewSelection sel;
    if (!OneEntryOf(kA | kW, &sel)) return false;
    // A web login needs no further test, so it is answered before the lock is taken.
    if (sel.kind == kW) return true;
    CDbAccess access(*m_view.Context().lock);
    if (!access) return false;
    uint32_t mask = kA;
    // The mask admits application logins only, which is what makes the downcast valid. The result
    // may be null when the entry has been deleted since it was selected.
    auto* app = static_cast<CPwdAppItem*>(access->FindEntry(sel.id, mask));
    // The frame starts the program file only from a full path.
    return app && (app->MatchFlags() & CPwdAppItem::kMatchProgramPath) &&
           app->ProgramPath().find('/') != std::string::npos;
}

// The clipboard must hold entries of the current tab's kind. After that only kSelWrong is refused,
// whereas the >= 0 tests above refuse every negative result.
bool CViewCommands::PasteApplies() {
    if (!TabOf(kAWN) || !m_clipboard.HoldsKind(m_view.CurrentKind())) return false;
    ViewSelection sel;
    return m_view.GetSelection(kSelOne, false, sel) != kSelWrong;
}

// `slot` is zero-based and must lie within the table that QuickSlotTable fills. An id of 0 marks a
// free slot.
bool CViewCommands::SlotHeld(int slot) {
    CDbAccess access(*m_view.Context().lock);
    if (!access) return false;
    std::vector<CQuickSlotInfo> table;
    access->QuickSlotTable(table);
    return table[size_t(slot)].id != 0;
}

void CViewCommands::BuildTable() {
    const auto always = [] { return EnabledIf(true); };
    // The returned lambda copies `kinds`, because the parameter is gone by the time the table
    // evaluates the rule.
    const auto oneEntryOf = [this](uint32_t kinds) { return [this, kinds] { return EnabledIf(OneEntryOf(kinds)); }; };
    const auto anyRowOf = [this] { return EnabledIf(AnyRowOf(kAWN)); };
    const auto tabOf = [this](uint32_t kinds) { return [this, kinds] { return EnabledIf(TabOf(kinds)); }; };
    const auto anyLoginExists = [this] { return EnabledIf(AnyEntryExists(kA | kW)); };
    // The order matters: `sel` describes a usable entry only once OneEntryOf has succeeded, and &&
    // keeps NotProtected from running before that.
    const auto loginUnprotected = [this] {
        ViewSelection sel;
        return EnabledIf(OneEntryOf(kA | kW, &sel) && NotProtected(sel));
    };
    // Read when the command runs, so the state of the check box at that moment decides. Handlers
    // that use this local copy it with [=], since it ends with BuildTable while they live on in
    // the table.
    const auto fillVariant1 = [this] {
        const ViewContext& c = m_view.Context();
        return c.host->FillVariant1();
    };
    // Serves two commands and tells them apart by id: the key sequence exists for application
    // logins only, so the kinds are narrowed to kA for it. With no fitting selection it does
    // nothing.
    const auto editEntry = [this](uint32_t id) {
        ViewSelection sel;
        if (OneEntryOf(id == kEditKeySequence ? kA : kAWN, &sel)) EditEntry(sel.kind, sel.id, id == kEditKeySequence);
    };
    // One rule for both directions: kMoveUp asks with `up` true, kMoveDown with `up` false.
    const auto move = [this](uint32_t id) { return EnabledIf(MoveApplies(id == kMoveUp, false)); };
    const auto expandable = [this](uint32_t id) {
        CDbAccess access(*m_view.Context().lock);
        // `access` has to be tested first, because Db() is dereferenced in the last operand; &&
        // stops before that when the database is busy.
        return EnabledIf(access && TabOf(kAWN) &&
                         viewops::SetAllExpanded(*access.Db(), m_view.CurrentKind(), id == kExpandAll, false));
    };

    // In a range, the id minus the first id gives a zero-based index, so the third number of the
    // range becomes 2. The quick-slot assignments show a check mark for a held slot and are
    // enabled by the selected row, two independent answers.
    m_table
        .OnRange(kFillQuickSlotFirst, kFillQuickSlotLast,
                 [this](uint32_t id) { FillQuickSlot(int(id - kFillQuickSlotFirst)); })
        .OnRange(kFillRecentFirst, kFillRecentLast, [this](uint32_t id) { FillRecent(int(id - kFillRecentFirst)); })
        .OnRange(kFillMarkedFirst, kFillMarkedLast, [this](uint32_t id) { FillMarked(int(id - kFillMarkedFirst)); })
        .OnRange(
            kAssignQuickSlotFirst, kAssignQuickSlotLast,
            [this](uint32_t id) { AssignQuickSlot(int(id - kAssignQuickSlotFirst)); },
            [this](uint32_t id) { return CheckedIf(SlotHeld(int(id - kAssignQuickSlotFirst)), AnyRowOf(kAWN)); })
        // Logins.
        .On(
            kFillLogin, [=, this] { FillLogin(fillVariant1(), false, false); }, oneEntryOf(kAWN))
        .On(
            kPickTargetWindow, [=, this] { FillLogin(fillVariant1(), false, true); }, oneEntryOf(kAWN))
        .On(
            kFillLoginVariant1, [this] { FillLogin(true, false, false); }, oneEntryOf(kA | kW))
        .On(
            kFillLoginVariant2, [this] { FillLogin(false, true, false); }, oneEntryOf(kA | kW))
        .On(
            kOpenEntry, [this] { Open(); }, [this] { return EnabledIf(OpenApplies()); })
        .On(
            kOpenEntryBar, [this] { Open(); }, [this] { return EnabledIf(OpenApplies()); })
        .On(
            kFillChosenIntoLastWindow, [this] { FillChosenIntoLastWindow(); }, anyLoginExists)
        .On(
            kFillChosenTree, [this] { FillChosenTree(); },
            [this] { return EnabledIf(LastTargetExists() && AnyEntryExists(kAWN)); })
        .On(
            kFillChosenList, [this] { FillChosenList(); }, always)
        // Entries and folders.
        .On(
            kNewEntry, [this] { NewEntry(); }, anyRowOf)
        .On(
            kNewEntryProperties, [this] { NewEntryWithProperties(); }, tabOf(kA | kN))
        .On(
            kNewFolder, [this] { NewFolder(); }, tabOf(kAWN))
        .On(
            kNewEntryWizard, [this] { NewEntryWithWizard(); }, tabOf(kA | kW))
        .On(
            kEditWithWizard, [this] { EditWithWizard(); }, oneEntryOf(kA | kW))
        .On(kEditEntry, editEntry, oneEntryOf(kAWN))
        .On(kEditKeySequence, editEntry, oneEntryOf(kA))
        .On(
            kChangePassword,
            [this] {
                // The handler receives no selection, so it is read again here; if it no longer
                // fits, nothing is opened.
                ViewSelection sel;
                if (OneEntryOf(kA | kW, &sel)) ChangePassword(sel.kind, sel.id);
            },
            loginUnprotected)
        .On(
            kChangePasswordChosen, [this] { ChangePasswordChosen(); }, anyLoginExists)
        .On(
            kProtectPassword, [this] { ProtectPassword(); }, loginUnprotected)
        .On(
            kRename, [this] { Rename(); }, anyRowOf)
        .On(
            kDelete, [this] { Delete(); }, anyRowOf)
        .On(
            kCut, [this] { CutOrCopy(true); }, [this] { return EnabledIf(EntriesOf(kAWN)); })
        .On(
            kCopy, [this] { CutOrCopy(false); }, [this] { return EnabledIf(EntriesOf(kAWN)); })
        .On(
            kPaste, [this] { Paste(); }, [this] { return EnabledIf(PasteApplies()); })
        .On(
            kMoveDown, [this] { Move(false); }, move)
        .On(
            kMoveUp, [this] { Move(true); }, move)
        .On(
            kSort, [this] { Sort(); },
            [this] {
                // The tab is tested first; then, as for Paste, every selection except kSelWrong is
                // accepted.
                ViewSelection sel;
                return EnabledIf(TabOf(kAWN) && m_view.GetSelection(kSelOne, false, sel) != kSelWrong);
            })
        .On(
            kExpandAll, [this] { SetAllExpanded(true); }, expandable)
        .On(
            kCollapseAll, [this] { SetAllExpanded(false); }, expandable)
        .On(
            kClearQuickSlot, [this] { AssignQuickSlot(-1); }, anyRowOf)
        .On(
            kCopyUserName, [this] { CopyText(false); }, oneEntryOf(kAWN))
        .On(
            kCopyPassword, [this] { CopyText(true); }, oneEntryOf(kA | kW))
        .On(
            kDetailedColumns, [this] { DetailedColumns(); },
            [this] { return CheckedIf(m_view.Context().options->Details != 0); })
        // Search.
        .On(
            kFind, [this] { Find(); }, always, "Ctrl+F")
        .On(
            kFindNext, [this] { FindNext(); }, [this] { return EnabledIf(!m_search.text.empty()); }, "F3")
        .On(
            kQuickSearch, [this] { QuickSearch(); },
            [this] {
                // The text belongs to the host's search box and is fetched at each evaluation, so
                // the command follows what is typed there.
                const ViewContext& c = m_view.Context();
                return EnabledIf(!c.host->SearchBoxText().isEmpty());
            })
        .On(
            kShowChosenEntry, [this] { ShowChosenEntry(); }, always)
        // Menu items that do nothing.
        .On(
            kNoEffect1, [] {}, always)
        .On(
            kNoEffect2, [] {}, always)
        .On(
            kNoEffect3, [] {}, tabOf(kAWN));
}

}  // namespace qk::ui
