/*
 * Shows the entries in four tabs, one tree list per kind, and tells commands and status bar what
 * is selected and counted. The kind stored with each tab leads through KindIndex to its list in
 * m_lists. Commands read the selection through GetSelection, change the database and call Refresh;
 * changes queued elsewhere arrive through ApplyPendingRefreshes. A timer keeps the status panes
 * current by polling the database's change flag and the clipboard. Database pointers are used only
 * within a CDbAccess scope, and results are copied out of it.
 */
#include "mainview/QlkView.h"

#include <QAction>
#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "database/DbLock.h"
#include "database/PwdDatabase.h"
#include "database/PwdRecentItem.h"
#include "docui/ResourceText.h"
#include "document/QlkDoc.h"
#include "envelope/FileEnvelope.h"
#include "envelope/SilentStorageUi.h"
#include "mainview/RowIcons.h"
#include "mainview/ViewCommands.h"
#include "options/Options.h"
#include "resources/ResourceLibrary.h"
#include "rsc/command_ids.h"
#include "rsc/graphic_ids.h"
#include "rsc/string_ids.h"
#include "treelist/TreeList.h"

namespace qk::ui {
namespace {

// The kind becomes the tab's data and also selects the list's place in m_lists.
struct TabSpec {
    uint32_t caption;
    uint32_t kind;
};
// The order of the tabs.
constexpr TabSpec kTabs[] = {
    {qk::ids::kTabWebLogins, qk::kKindWeb},
    {qk::ids::kTabAppLogins, qk::kKindApp},
    {qk::ids::kTabNotes, qk::kKindNote},
    {qk::ids::kTabRecent, qk::kKindRecent},
};

// Milliseconds, so the panes are checked twice a second.
constexpr int kPaneIntervalMs = 500;

}  // namespace

CQlkView::CQlkView(const ViewContext& context, QWidget* parent)
    : CTabView(parent), m_c(context), m_commands(std::make_unique<CViewCommands>(*this)) {
    setObjectName(QStringLiteral("mainView"));
    m_paneTimer = new QTimer(this);
    connect(m_paneTimer, &QTimer::timeout, this, &CQlkView::UpdateStatusPanes);
    m_paneTimer->start(kPaneIntervalMs);
    FirstShowing();
}

// The widths are saved while the lists still exist. Then the pointers are cleared before the tabs
// go, so that ListOfKind returns null and not a deleted list.
CQlkView::~CQlkView() {
    SaveColumnWidths();
    m_lists.fill(nullptr);
    {
        // Removing the tabs changes the current one over and over: nobody,
        // least the frame that is being torn down, hears about it.
        const QSignalBlocker quietView(this);
        const QSignalBlocker quietTabs(TabBar());
        RemoveAllTabs();
    }
}

void CQlkView::FirstShowing() {
    m_lists.fill(nullptr);
    RemoveAllTabs();
    for (const TabSpec& tab : kTabs) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* list = new CTreeList(page);
        list->setObjectName(QStringLiteral("list%1").arg(tab.kind));
        layout->addWidget(list);
        list->SetOwner(this, tab.kind);
        list->SetGroupRowsAlone(true);
        // Icons and renaming by a slow click are only for the stored kinds.
        if (qk::IsStoredKind(tab.kind)) {
            list->SetIconList(LoadRowIcons(m_c.resources));
            list->SetSlowClickRename(true);
        }
        connect(list, &CTreeList::ContextMenuRequested, this, &CQlkView::ShowContextMenu);
        // Entered before AddTab, so the list can be found from the moment its tab can become
        // current.
        m_lists[size_t(qk::KindIndex(tab.kind))] = list;
        AddTab(Text(tab.caption), tab.kind, page);
    }
    // Names the kind of the first row of kTabs, so the two must be changed together.
    emit TabChanged(qk::kKindWeb);
    Refresh(qk::kKindMaskAll, 0, true);
}

CTreeList* CQlkView::CurrentList() const { return ListOfKind(CurrentKind()); }

CTreeList* CQlkView::ListOfKind(uint32_t kind) const {
    int i = qk::KindIndex(kind);
    return i >= 0 ? m_lists[size_t(i)] : nullptr;
}

void CQlkView::OnTabChangedHook(int index) {
    emit TabChanged(TabData(index));
    // The counts depend on the current tab, so they are renewed now and not at the next timer
    // tick.
    UpdateStatusPanes();
}

void CQlkView::OnUpdateAllViews() { Refresh(qk::kKindMaskAll, 0, false); }

const CCommandTable& CQlkView::CommandTable() const { return m_commands->Table(); }

// Empties the queue into one mask: two requests for web and one for notes end in a single Refresh
// of both kinds. The result is false whether or not anything was refreshed.
bool CQlkView::ApplyPendingRefreshes() {
    uint32_t select = 0;
    uint32_t mask = 0;
    {
        CDbAccess access(*m_c.lock);
        if (!access) return false;
        select = access->LastChangedId();
        CDbRefresh request;
        while (access->TakeRefresh(request)) mask |= request.kind;
    }
    // One rebuild per kind, however many of its folders were queued.
    if (mask) Refresh(mask, select, false);
    return false;
}

// Returns the shown position of the first selected row, or one of the negative kSel codes. `out`
// may be partly filled on failure, so callers check the result before using it.
int CQlkView::GetSelection(uint32_t flags, bool resolve, ViewSelection& out) {
    out = {};
    // While the window is hidden nothing counts as selected, even if rows are still marked in the
    // list.
    if (!window()->isVisible()) return kSelNone;
    out.list = CurrentList();
    out.kind = CurrentKind();
    if (!out.list) return kSelWrong;
    std::vector<ListRow*> rows = out.list->SelectedRows();
    if (rows.empty()) return kSelNone;
    if ((flags & kSelOne) && rows.size() > 1) return kSelWrong;
    out.id = rows.front()->id;
    // Rows of the Recent tab are resolved in any case: kind, id and folder become those of the
    // entry referred to. If that entry is gone, the row's own kind and id remain.
    if (resolve || out.kind == qk::kKindRecent) {
        CDbAccess access(*m_c.lock);
        if (!access) return kSelWrong;
        uint32_t mask = out.kind;
        CPwdFolder* folder = nullptr;
        CPwdItem* entry = access->FindEntry(out.id, mask, nullptr, &folder);
        if (entry && out.kind == qk::kKindRecent) {
            auto* ref = static_cast<CPwdRecentItem*>(entry);
            uint32_t refMask = ref->RefKind();
            CPwdFolder* refFolder = nullptr;
            if (access->FindEntry(ref->RefId(), refMask, nullptr, &refFolder)) {
                out.kind = ref->RefKind();
                out.id = ref->RefId();
                folder = refFolder;
            }
        }
        // Without a folder from the entry lookup, the row may itself be a folder, which is looked
        // up by the same id.
        if (folder)
            out.folderId = folder->Id();
        else if (mask = out.kind; CPwdFolder* f = access->FindFolder(out.id, mask))
            out.folderId = f->Id();
    }
    // The folder flags are tested against all selected rows, although `out` describes only the
    // first.
    bool anyFolder = false, allFolders = true;
    for (ListRow* r : rows) {
        anyFolder |= r->IsGroup();
        allFolders &= r->IsGroup();
    }
    if ((flags & kSelFoldersOnly) && !allFolders) return kSelWrong;
    if ((flags & kSelNoFolders) && anyFolder) return kSelWrong;
    return out.list->ShownIndex(rows.front());
}

void CQlkView::SelectRow(uint32_t kind, uint32_t id, bool select) {
    if (CTreeList* list = ListOfKind(kind)) list->SelectRowOf(id, select, select);
}

void CQlkView::ShowContextMenu(const QPoint& globalPos) {
    QMenu* menu = m_c.host->ContextMenu();
    if (!menu) return;
    // The hotkeys are options and can change, so the texts are set each time the menu opens. Slots
    // without an action are skipped.
    for (int slot = 0; slot < qk::kQuickSlotCount; ++slot)
        if (QAction* action = m_c.host->CommandAction(qk::cmd::kAssignQuickSlotFirst + uint32_t(slot)))
            action->setText(QString::fromStdString(m_c.options->SlotHotkeyText(uint32_t(slot))));
    // The check marks come with the commands' states (the command table).
    menu->exec(globalPos);
}

namespace {
// Only a digest of the text is kept: it may be a password.
QByteArray ClipboardDigest(const QString& text) {
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}
}  // namespace

void CQlkView::FillRecentMenu(QMenu& menu) {
    menu.clear();
    // Kinds and names are copied out, so the menu is built after the access has ended. A database
    // that can't be had looks like an empty list and gives the disabled line.
    std::vector<std::pair<uint32_t, QString>> items;  // referenced kind, name
    {
        CDbAccess access(*m_c.lock);
        if (access) {
            for (const auto& entry : access->RootFolder(qk::kKindRecent)->Entries()) {
                auto* ref = static_cast<const CPwdRecentItem*>(entry.get());
                items.emplace_back(ref->RefKind(), QString::fromStdString(ref->Name()));
            }
        }
    }
    if (items.empty()) {
        menu.addAction(Text(qk::ids::kNoRecentEntries))->setEnabled(false);
        return;
    }
    // The last command id is included: with ids 100 to 109 the difference is 9, and i runs from 0
    // to 9 for ten entries.
    for (size_t i = 0; i < items.size() && i <= qk::cmd::kFillRecentLast - qk::cmd::kFillRecentFirst; ++i) {
        QAction* action = menu.addAction(items[i].second);
        uint32_t picture = items[i].first == qk::kKindApp   ? qk::bitmap::kMenuApp
                           : items[i].first == qk::kKindWeb ? qk::bitmap::kMenuWeb
                                                            : qk::bitmap::kMenuNote;
        if (m_c.resources) action->setIcon(QIcon(m_c.resources->ResourcePath(rsc::ResourceKind::kBitmap, picture)));
        uint32_t command = qk::cmd::kFillRecentFirst + uint32_t(i);
        connect(action, &QAction::triggered, this, [this, command] { m_commands->Table().Run(command); });
    }
}

// The text must already be on the clipboard, because the update below compares the two and drops a
// digest that doesn't match.
void CQlkView::RememberClipboardText(const QString& text) {
    m_clipboardDigest = ClipboardDigest(text);
    UpdateStatusPanes();
}

QString CQlkView::PaneText(uint32_t pane) const {
    return pane == qk::ids::kPaneCounts      ? m_countsPaneText
           : pane == qk::ids::kPaneClipboard ? m_clipboardPaneText
                                             : QString();
}

void CQlkView::UpdateStatusPanes() {
    bool recount = CurrentTab() != m_countedTab;
    unsigned ofKind = 0, total = 0;
    {
        CDbAccess access(*m_c.lock);
        // Counting walks all stored entries, so it is done only after a tab change or a change in
        // the database. If the access fails, m_countedTab keeps its old value, and a pending tab
        // change is counted at a later tick.
        if (access && (recount || access->ViewChanged())) {
            access->ClearViewChanged();
            CDbIterState state(qk::kKindMaskStored);
            while (CPwdItem* entry = access->Iterate(state)) {
                ++total;
                if (entry->Kind() == CurrentKind()) ++ofKind;
            }
            recount = true;
        } else {
            recount = false;
        }
    }
    if (recount) {
        m_countedTab = CurrentTab();
        // The walk above covers stored kinds only, so the Recent tab takes its number from its own
        // folder.
        if (CurrentKind() == qk::kKindRecent) {
            CDbAccess access(*m_c.lock);
            if (access) ofKind = unsigned(access->RootFolder(qk::kKindRecent)->EntryCount());
        }
        const uint32_t size = m_c.document ? m_c.document->FileSizeIfSaved() : 0;
        QString text = FormatCounts(qk::ids::kPaneCounts, ofKind, total, size);
        // The signal is sent only when the text differs, which keeps the timer from redrawing the
        // pane at each tick.
        if (text != m_countsPaneText) {
            m_countsPaneText = text;
            emit StatusPaneChanged(qk::ids::kPaneCounts, text);
        }
    }
    QString clip;
    // Without a digest the clipboard is not read at all. Once other text is found the digest is
    // cleared, so copying the same text again elsewhere does not bring the pane back.
    if (!m_clipboardDigest.isEmpty() && ClipboardDigest(QGuiApplication::clipboard()->text()) == m_clipboardDigest)
        clip = Text(qk::ids::kPaneClipboard);
    else
        m_clipboardDigest.clear();
    if (clip != m_clipboardPaneText) {
        m_clipboardPaneText = clip;
        emit StatusPaneChanged(qk::ids::kPaneClipboard, clip);
    }
}

}  // namespace qk::ui
