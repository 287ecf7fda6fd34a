// Find, Find next, the quick search of the search bar and Show chosen entry.

#include "database/DbLock.h"
#include "database/PwdDatabase.h"
#include "docui/MessageBoxes.h"
#include "mainview/QlkView.h"
#include "mainview/ViewCommands.h"
#include "options/Options.h"
#include "rsc/string_ids.h"
#include "treelist/TreeList.h"

namespace qk::ui {
namespace {

// Name, comment and the kind-specific fields of every stored kind, any case.
constexpr uint32_t kQuickSearchOptions =
    qk::kFindName | qk::kFindComment | qk::kFindUserName | qk::kFindPath | qk::kFindApp | qk::kFindWeb | qk::kFindNote;

}  // namespace

// The dialog edits a copy, so cancelling leaves the previous search and its position untouched.
// Accepting starts from a fresh state, which makes the search begin at the start again.
void CViewCommands::Find() {
    COptions& options = *m_view.Context().options;
    SearchRequest request = m_search;
    if (!RunSearchDialog(m_view.window(), request, options.SearchHistory)) return;
    PushSearchHistory(options.SearchHistory, request.text);
    m_search = request;
    m_searchState = CDbSearchState();
    m_searchState.text = request.text;
    m_searchState.options = request.options;
    RunSearch(request.scope == SearchScope::kCurrentFirst);
}

// Continues from the position kept in m_searchState; before a first accepted Find there is no text
// and nothing happens.
void CViewCommands::FindNext() {
    if (m_search.text.empty()) return;
    m_searchState.resume = true;
    RunSearch(m_search.scope == SearchScope::kCurrentFirst);
}

// Searches the current tab's kind first when asked, then all kinds. The recently-used tab is not a
// stored kind, so from there the search goes straight to all kinds. The lock is released before
// the message box or ShowFound, which takes it again.
bool CViewCommands::RunSearch(bool currentFirst) {
    uint32_t id = 0;
    {
        CDbAccess access(*m_view.Context().lock);
        if (!access) return false;
        uint32_t current = m_view.CurrentKind();
        if (currentFirst && qk::IsStoredKind(current)) {
            m_searchState.narrowMask = current;
            id = access->FindText(m_searchState);
            // The wide search must start from the beginning, not from where the narrow one ran
            // out. On the web tab, a text found only in an application entry gives 0 first and is
            // then found by the second pass.
            if (!id) m_searchState.resume = false;
        }
        if (!id) {
            m_searchState.narrowMask = qk::kKindMaskAll;
            id = access->FindText(m_searchState);
        }
    }
    if (!id) {
        ShowMessage(&m_view, qk::ids::kMsgNotFound, MessageIcon::kInformation);
        return false;
    }
    ShowFound(id);
    return true;
}

void CViewCommands::ShowFound(uint32_t id) {
    uint32_t kind = qk::kKindMaskStored;
    {
        // FindEntry reduces the mask of all stored kinds to the kind of the entry it found, and
        // the tab and list are chosen by that.
        CDbAccess access(*m_view.Context().lock);
        if (!access || !access->FindEntry(id, kind)) return;
    }
    m_view.SelectTab(m_view.FindTab(kind));
    if (CTreeList* list = m_view.ListOfKind(kind)) {
        // SelectRowOf adds to the selection, so the old rows are cleared to leave the found one
        // alone.
        list->ClearSelectedRows();
        list->SelectRowOf(id, true, true);
        list->setFocus();
    }
}

void CViewCommands::QuickSearch() {
    const ViewContext& c = m_view.Context();
    std::string text = c.host->SearchBoxText().toStdString();
    if (text.empty()) return;
    PushSearchHistory(c.options->SearchHistory, text);
    // Repeating the same text moves on to the next hit, while a changed text starts over. The
    // first search for "mail" shows the first match and the second resumes behind it.
    if (text != m_lastQuickSearch) {
        m_lastQuickSearch = text;
        m_searchState = CDbSearchState();
        m_searchState.text = text;
        m_searchState.options = kQuickSearchOptions;
    } else {
        m_searchState.resume = true;
    }
    RunSearch(true);
    // ShowFound moves the focus to the list; it is handed back so the user can repeat or change
    // the search at once.
    c.host->FocusSearchBox();
}

void CViewCommands::ShowChosenEntry() {
    const ViewContext& c = m_view.Context();
    // The frame's record of the choice when it keeps one, else the login list's own last choice.
    uint32_t id = c.host->LastChosenLogin();
    if (!id) id = m_listId;
    if (id) ShowFound(id);
}

}  // namespace qk::ui
