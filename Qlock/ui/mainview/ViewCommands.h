#pragma once
// The main view's commands: its command table (each number's enabling rule,
// effect and shortcut) and the work behind them.
// Selection tests go through CQlkView::GetSelection; database changes go
// through viewops; dialogs opened for an entry raise the document's busy
// counter while they are open.

#include <QPointer>
#include <QString>
#include <functional>
#include <cstdint>
#include <optional>
#include <string>

#include "common/CommandTable.h"
#include "database/DbIteration.h"
#include "dialogs/LoginChoiceDialogs.h"
#include "dialogs/SearchDialog.h"
#include "login/LoginRequest.h"
#include "mainview/SecretClipboard.h"
#include "viewops/EntryClipboard.h"

namespace qk {
class CPwdDatabase;
class CPwdItem;
}  // namespace qk

namespace qk::ui {

class CQlkView;
class CLoginListDialog;
struct ViewSelection;

class CViewCommands {
public:
    explicit CViewCommands(CQlkView& view);
    ~CViewCommands();

    const CCommandTable& Table() const { return m_table; }

    // Edit entry (also the double-click): the property dialog of its kind.
    void EditEntry(uint32_t kind, uint32_t id, bool keySequence);

    viewops::CEntryClipboard& Clipboard() { return m_clipboard; }
    const SearchRequest& LastSearch() const { return m_search; }

private:
    void BuildTable();

    // Selection tests of the command table.
    bool OneEntryOf(uint32_t kinds, ViewSelection* out = nullptr);
    bool EntriesOf(uint32_t kinds);
    bool TabOf(uint32_t kinds);
    bool AnyRowOf(uint32_t kinds, ViewSelection* out = nullptr);
    bool AnyEntryExists(uint32_t kinds);
    bool LastTargetExists();
    uint32_t LastTarget();
    bool OpenApplies();
    bool PasteApplies();
    bool MoveApplies(bool up, bool apply);
    bool NotProtected(const ViewSelection& sel);
    bool SlotHeld(int slot);

    // Runs `use` on the entry under the database lock; false when the
    // database is busy or the entry is gone.
    bool WithEntry(uint32_t kind, uint32_t id, const std::function<void(CPwdDatabase&, CPwdItem&)>& use);
    // The login tree dialog with the busy counter raised; `preselectKinds`:
    // the selected entry is preselected when it is of these kinds.
    std::optional<LoginChoice> ChooseLogin(uint32_t kinds, uint32_t preselectKinds, const QString& title,
                                           uint32_t templateId);

    // Logins.
    void Post(uint32_t target, uint32_t kind, uint32_t id, uint32_t flags);
    void Touch(uint32_t id);
    void FillLogin(bool variant1, bool variant2, bool pickAtOnce);
    void Open();
    void FillChosenIntoLastWindow();
    void FillChosenTree();
    void FillChosenList();
    void FillQuickSlot(int slot);
    void FillRecent(int index);
    void FillMarked(int index);

    // Entries and folders.
    void NewEntry();
    void NewEntryWithProperties();
    void NewEntryWithWizard();
    void EditWithWizard();
    // Runs the kind's wizard on `entry` in `folderId`: a new entry, or a copy of
    // the entry `editedId`; true after Finish, with `entry` written.
    bool RunWizard(CPwdItem& entry, uint32_t folderId, uint32_t editedId);
    void NewFolder();
    void ChangePassword(uint32_t kind, uint32_t id);
    void ChangePasswordChosen();
    void ProtectPassword();
    void Rename();
    void Delete();
    void CutOrCopy(bool cut);
    void Paste();
    void Move(bool up);
    void Sort();
    void SetAllExpanded(bool expanded);
    void AssignQuickSlot(int slot);
    void CopyText(bool password);
    void DetailedColumns();

    // Search.
    void Find();
    void FindNext();
    void QuickSearch();
    void ShowChosenEntry();
    bool RunSearch(bool currentFirst);
    void ShowFound(uint32_t id);

    CQlkView& m_view;
    CCommandTable m_table;
    viewops::CEntryClipboard m_clipboard;
    CSecretClipboard m_secretClipboard;
    SearchRequest m_search;
    CDbSearchState m_searchState;
    std::string m_lastQuickSearch;
    uint32_t m_listKind = 0;
    uint32_t m_listId = 0;
    QPointer<CLoginListDialog> m_listDialog;
    QPointer<QWidget> m_wizard;  // the running wizard
};

}  // namespace qk::ui
