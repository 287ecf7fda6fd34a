#pragma once
// CQlkView: the main view. Four tabs, one per entry kind (web, application,
// notes, recently used), each holding one tree list of that kind's folders
// and entries. It keeps the lists in step with the database, turns the
// lists' notifications into database changes, decides which rows count as
// the selection for the commands, and keeps the column layout and the two
// status panes (3015, 3016). See mainview/TabView.h for what the frame connects.

#include <QPointer>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "common/CommandTable.h"
#include "document/DocumentObserver.h"
#include "mainview/TabView.h"
#include "mainview/ViewContext.h"
#include "treelist/ListNotification.h"

class QMenu;
class QTimer;
namespace qk {
class CPwdDatabase;
class CPwdItem;
}  // namespace qk

namespace qk::ui {

class CTreeList;
class CViewCommands;
struct ListNotification;
struct ListRow;

// GetSelection flags and failures.
inline constexpr uint32_t kSelOne = 0x1;
inline constexpr uint32_t kSelFoldersOnly = 0x2;
inline constexpr uint32_t kSelNoFolders = 0x4;
inline constexpr int kSelNone = -1;   // nothing selected, or the main window is hidden
inline constexpr int kSelWrong = -2;  // no list, or a selection the flags refuse

struct ViewSelection {
    CTreeList* list = nullptr;
    uint32_t kind = 0;      // the current tab's kind, or a recent reference's referenced kind
    uint32_t id = 0;        // the first selected row's id (a reference: the referenced entry)
    uint32_t folderId = 0;  // filled when resolving (always on the recently-used tab)
};

class CQlkView final : public CTabView, public IDocumentObserver, public IListOwner {
    Q_OBJECT
public:
    explicit CQlkView(const ViewContext& context, QWidget* parent = nullptr);
    ~CQlkView() override;

    // --- Commands (the frame asks the view's table first) ----------------
    const CCommandTable& CommandTable() const;
    // The pending refreshes of the database queue (list notification 8); the
    // frame's idle processing calls it. True while more work is left.
    bool ApplyPendingRefreshes();

    // --- Lists -------------------------------------------------------------
    // kindMask: 256 | 512 | 1024 | 2048 (0x0F00 all). Selects selectId's row.
    void Refresh(uint32_t kindMask, uint32_t selectId = 0, bool applyWidths = false);
    // Index of the first selected row (0 or more), or kSelNone / kSelWrong.
    int GetSelection(uint32_t flags, bool resolve, ViewSelection& out);
    void SelectRow(uint32_t kind, uint32_t id, bool select);
    CTreeList* CurrentList() const;
    uint32_t CurrentKind() const { return CurrentData(); }
    CTreeList* ListOfKind(uint32_t kind) const;
    // Detailed mode only: the widths of every list into ColumnSizes.
    void SaveColumnWidths();
    int ColumnMode() const { return m_columnMode; }

    // The recently-used submenu (commands 3100 + i), rebuilt before each
    // showing: the references' entries with their kind's picture, or one
    // disabled item (string 3100) when there is none.
    void FillRecentMenu(QMenu& menu);

    // --- Status panes ------------------------------------------------------
    void UpdateStatusPanes();
    QString PaneText(uint32_t pane) const;
    // The text the program last placed on the system clipboard (pane 3016).
    void RememberClipboardText(const QString& text);

    // IDocumentObserver
    void OnUpdateAllViews() override;

    CViewCommands& Commands() { return *m_commands; }
    const ViewContext& Context() const { return m_c; }

    // Answers the list notifications (0..9) of the lists; true = allowed (code 2).
    bool OnListNotify(int code, ListNotification& record) override;

protected:
    void OnTabChangedHook(int index) override;

private:
    void FirstShowing();
    void ShowContextMenu(const QPoint& globalPos);
    void RefreshList(CPwdDatabase& db, uint32_t kind, uint32_t selectId, ListRow*& remembered);
    void ApplyWidths(CTreeList& list, uint32_t kind);
    void FillEntryRow(CTreeList& list, ListRow& row, const CPwdItem& entry, uint32_t kind);
    void RenameRow(uint32_t kind, ListNotification& record);
    void DropRows(uint32_t kind, ListNotification& record);
    bool DragAllowed(uint32_t kind, const ListNotification& record);
    void OnCheckCell(uint32_t kind, const ListNotification& record);
    void OnRowActivated(int code, uint32_t kind, const ListNotification& record);

    ViewContext m_c;
    std::unique_ptr<CViewCommands> m_commands;
    std::array<CTreeList*, 4> m_lists{};  // by kind index
    // Column mode per list (1 simple, 2 detailed, 0 before its first refresh):
    // each list is rebuilt when its own mode differs from the option.
    std::array<int, 4> m_listModes{};
    int m_columnMode = 0;
    QTimer* m_paneTimer = nullptr;
    int m_countedTab = -1;
    QString m_countsPaneText;
    QString m_clipboardPaneText;
    QByteArray m_clipboardDigest;  // of the text the program last placed on the clipboard
};

}  // namespace qk::ui
