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

constexpr uint32_t kA = qk::kKindApp;
constexpr uint32_t kW = qk::kKindWeb;
constexpr uint32_t kN = qk::kKindNote;
constexpr uint32_t kAWN = kA | kW | kN;

ViewCommandState Enabled(bool on) { return ViewCommandState{on, false, false}; }

}  // namespace

CViewCommands::CViewCommands(CQlkView& view) : m_view(view) {}
CViewCommands::~CViewCommands() = default;

bool CViewCommands::OneEntryOf(uint32_t kinds, ViewSelection* out)
{
    ViewSelection sel;
    bool ok = m_view.GetSelection(kSelOne | kSelNoFolders, true, sel) >= 0 && (sel.kind & kinds);
    if (out)
        *out = sel;
    return ok;
}

bool CViewCommands::EntriesOf(uint32_t kinds)
{
    ViewSelection sel;
    return m_view.GetSelection(kSelNoFolders, false, sel) >= 0 && (sel.kind & kinds);
}

bool CViewCommands::TabOf(uint32_t kinds) { return (m_view.CurrentKind() & kinds) != 0; }

bool CViewCommands::AnyRowOf(uint32_t kinds, ViewSelection* out)
{
    ViewSelection sel;
    bool ok = m_view.GetSelection(0, false, sel) >= 0 && (sel.kind & kinds);
    if (out)
        *out = sel;
    return ok;
}

bool CViewCommands::AnyEntryExists(uint32_t kinds)
{
    CDbAccess access(*m_view.Context().lock);
    if (!access)
        return false;
    CDbIterState state(kinds & qk::kKindMaskStored);
    return access->Iterate(state) != nullptr;
}

uint32_t CViewCommands::LastTarget()
{
    const ViewContext& c = m_view.Context();
    return c.lastTarget ? c.lastTarget() : 0;
}

bool CViewCommands::LastTargetExists()
{
    const ViewContext& c = m_view.Context();
    WindowHandle w = LastTarget();
    return w && c.windows && c.windows->IsWindow(w);
}

bool CViewCommands::WithEntry(uint32_t kind, uint32_t id, const std::function<void(CPwdDatabase&, CPwdItem&)>& use)
{
    CDbAccess access(*m_view.Context().lock);
    if (!access)
        return false;
    uint32_t mask = kind;
    CPwdItem* entry = access->FindEntry(id, mask);
    if (!entry)
        return false;
    use(*access.Db(), *entry);
    return true;
}

bool CViewCommands::NotProtected(const ViewSelection& sel)
{
    bool open = false;
    WithEntry(sel.kind, sel.id, [&open](CPwdDatabase&, CPwdItem& e) { open = !e.HasFlag(qk::kEntryPwdProtected); });
    return open;
}

bool CViewCommands::OpenApplies()
{
    ViewSelection sel;
    if (!OneEntryOf(kA | kW, &sel))
        return false;
    if (sel.kind == kW)
        return true;
    CDbAccess access(*m_view.Context().lock);
    if (!access)
        return false;
    uint32_t mask = kA;
    auto* app = static_cast<CPwdAppItem*>(access->FindEntry(sel.id, mask));
    // The frame starts the program file only from a full path.
    return app && (app->MatchFlags() & CPwdAppItem::kMatchProgramPath) &&
           app->ProgramPath().find('/') != std::string::npos;
}

bool CViewCommands::PasteApplies()
{
    if (!TabOf(kAWN) || !m_clipboard.HoldsKind(m_view.CurrentKind()))
        return false;
    ViewSelection sel;
    return m_view.GetSelection(kSelOne, false, sel) != kSelWrong;
}

bool CViewCommands::SlotHeld(int slot)
{
    CDbAccess access(*m_view.Context().lock);
    if (!access)
        return false;
    std::vector<CQuickSlotInfo> table;
    access->QuickSlotTable(table);
    return table[size_t(slot)].id != 0;
}

std::optional<ViewCommandState> CViewCommands::State(uint32_t id)
{
    if (id >= kFillQuickSlotFirst && id <= kFillQuickSlotLast)
        return Enabled(true);
    if ((id >= kFillRecentFirst && id <= kFillRecentLast) || (id >= kFillMarkedFirst && id <= kFillMarkedLast))
        return Enabled(true);
    if (id >= kAssignQuickSlotFirst && id <= kAssignQuickSlotLast) {
        ViewCommandState s = Enabled(AnyRowOf(kAWN));
        s.checkable = true;
        s.checked = SlotHeld(int(id - kAssignQuickSlotFirst));
        return s;
    }
    ViewSelection sel;
    switch (id) {
    case kFillLogin:
    case kPickTargetWindow:
        return Enabled(OneEntryOf(kAWN));
    case kFillLoginVariant1:
    case kFillLoginVariant2:
        return Enabled(OneEntryOf(kA | kW));
    case kOpenEntry:
    case kOpenEntryBar:
        return Enabled(OpenApplies());
    case kFillChosenIntoLastWindow:
    case kChangePasswordChosen:
        return Enabled(AnyEntryExists(kA | kW));
    case kFillChosenTree:
        return Enabled(LastTargetExists() && AnyEntryExists(kAWN));
    case kFillChosenList:
    case kFind:
    case kShowChosenEntry:
    case kNoEffect1:
    case kNoEffect2:
        return Enabled(true);
    case kNewEntry:
    case kRename:
    case kDelete:
    case kClearQuickSlot:
        return Enabled(AnyRowOf(kAWN));
    case kNewEntryWizard:
    case kEditWithWizard:
        return Enabled(false);  // the record and capture wizards come with their own dialogs
    case kNewEntryProperties:
        return Enabled(TabOf(kA | kN));
    case kNewFolder:
    case kNoEffect3:
        return Enabled(TabOf(kAWN));
    case kEditEntry:
        // The web entry property dialog comes later: web logins stay disabled.
        return Enabled(OneEntryOf(kA | kN));
    case kEditKeySequence:
        return Enabled(OneEntryOf(kA));
    case kChangePassword:
    case kProtectPassword:
        return Enabled(OneEntryOf(kA | kW, &sel) && NotProtected(sel));
    case kCut:
    case kCopy:
        return Enabled(EntriesOf(kAWN));
    case kPaste:
        return Enabled(PasteApplies());
    case kMoveDown:
    case kMoveUp:
        return Enabled(MoveApplies(id == kMoveUp, false));
    case kSort:
        return Enabled(TabOf(kAWN) && m_view.GetSelection(kSelOne, false, sel) != kSelWrong);
    case kExpandAll:
    case kCollapseAll: {
        CDbAccess access(*m_view.Context().lock);
        return Enabled(access && TabOf(kAWN) &&
                       viewops::SetAllExpanded(*access.Db(), m_view.CurrentKind(), id == kExpandAll, false));
    }
    case kCopyUserName:
        return Enabled(OneEntryOf(kAWN));
    case kCopyPassword:
        return Enabled(OneEntryOf(kA | kW));
    case kFindNext:
        return Enabled(!m_search.text.empty());
    case kQuickSearch: {
        const ViewContext& c = m_view.Context();
        return Enabled(c.searchBoxText && !c.searchBoxText().isEmpty());
    }
    case kDetailedColumns: {
        ViewCommandState s = Enabled(true);
        s.checkable = true;
        s.checked = m_view.Context().options->Details != 0;
        return s;
    }
    default:
        return std::nullopt;
    }
}

bool CViewCommands::Execute(uint32_t id)
{
    std::optional<ViewCommandState> state = State(id);
    if (!state)
        return false;
    if (!state->enabled)
        return true;  // ours, but nothing to do now
    if (id >= kFillQuickSlotFirst && id <= kFillQuickSlotLast) {
        FillQuickSlot(int(id - kFillQuickSlotFirst));
        return true;
    }
    if (id >= kFillRecentFirst && id <= kFillRecentLast) {
        FillRecent(int(id - kFillRecentFirst));
        return true;
    }
    if (id >= kFillMarkedFirst && id <= kFillMarkedLast) {
        FillMarked(int(id - kFillMarkedFirst));
        return true;
    }
    if (id >= kAssignQuickSlotFirst && id <= kAssignQuickSlotLast) {
        AssignQuickSlot(int(id - kAssignQuickSlotFirst));
        return true;
    }
    const ViewContext& c = m_view.Context();
    switch (id) {
    case kFillLogin:
        FillLogin(c.fillVariant1 && c.fillVariant1(), false, false);
        break;
    case kFillLoginVariant1:
        FillLogin(true, false, false);
        break;
    case kFillLoginVariant2:
        FillLogin(false, true, false);
        break;
    case kPickTargetWindow:
        FillLogin(c.fillVariant1 && c.fillVariant1(), false, true);
        break;
    case kOpenEntry:
    case kOpenEntryBar:
        Open();
        break;
    case kFillChosenIntoLastWindow:
        FillChosenIntoLastWindow();
        break;
    case kFillChosenTree:
        FillChosenTree();
        break;
    case kFillChosenList:
        FillChosenList();
        break;
    case kNewEntry:
        NewEntry();
        break;
    case kNewEntryProperties:
        NewEntryWithProperties();
        break;
    case kNewFolder:
        NewFolder();
        break;
    case kEditEntry:
    case kEditKeySequence: {
        ViewSelection sel;
        if (OneEntryOf(kA | kN, &sel))
            EditEntry(sel.kind, sel.id, id == kEditKeySequence);
        break;
    }
    case kChangePassword: {
        ViewSelection sel;
        if (OneEntryOf(kA | kW, &sel))
            ChangePassword(sel.kind, sel.id);
        break;
    }
    case kChangePasswordChosen:
        ChangePasswordChosen();
        break;
    case kProtectPassword:
        ProtectPassword();
        break;
    case kRename:
        Rename();
        break;
    case kDelete:
        Delete();
        break;
    case kCut:
    case kCopy:
        CutOrCopy(id == kCut);
        break;
    case kPaste:
        Paste();
        break;
    case kMoveDown:
    case kMoveUp:
        Move(id == kMoveUp);
        break;
    case kSort:
        Sort();
        break;
    case kExpandAll:
    case kCollapseAll:
        SetAllExpanded(id == kExpandAll);
        break;
    case kClearQuickSlot:
        AssignQuickSlot(-1);
        break;
    case kCopyUserName:
    case kCopyPassword:
        CopyText(id == kCopyPassword);
        break;
    case kFind:
        Find();
        break;
    case kFindNext:
        FindNext();
        break;
    case kQuickSearch:
        QuickSearch();
        break;
    case kShowChosenEntry:
        ShowChosenEntry();
        break;
    case kDetailedColumns:
        DetailedColumns();
        break;
    default:
        break;  // the commands without effect
    }
    return true;
}

}  // namespace qk::ui
