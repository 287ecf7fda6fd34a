#pragma once
// CTreeList: a report-style list that behaves as a tree. Rows have levels;
// group rows expand and collapse; a slow click on the name of a selected row
// renames it in place; the selected rows can be dragged onto another row or
// empty space; everything that happens is reported to the owner as a
// numbered notification (treelist/ListNotification.h).

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QTreeView>
#include <cstdint>
#include <vector>

#include "treelist/ListNotification.h"
#include "treelist/TreeListModel.h"

namespace qk::ui {

class CTreeListDelegate;

class CTreeList final : public QTreeView {
    Q_OBJECT
public:
    static constexpr int kRenameDelayMs = 500;

    explicit CTreeList(QWidget* parent = nullptr);
    ~CTreeList() override;

    void SetOwner(IListOwner* owner, uint32_t userWord = 0);
    CTreeListModel& Model() const { return *m_model; }

    // --- Settings ---------------------------------------------------------
    void SetIconList(std::vector<QPixmap> icons);
    void SetSlowClickRename(bool on);
    void SetGridLines(bool on);
    bool GridLines() const;
    void SetRowCheckBoxes(bool on) { m_model->SetRowCheckBoxes(on); }
    // Several rows may be selected together only when none is a group row.
    void SetGroupRowsAlone(bool on) { m_groupAlone = on; }
    // Deletes the rows too.
    void SetColumns(const QStringList& headers, int width);
    int ColumnCount() const { return m_model->columnCount(); }

    // --- Rows ---------------------------------------------------------------
    void DeleteAllRows();
    ListRow* AddRow(const QString& text, uint32_t id, uint32_t flags = 0);
    ListRow* AddChildRow(ListRow* parent, const QString& text, uint32_t id, uint32_t flags = 0);
    // Neither reports code 4 or 5: only the user's expanding does.
    void ExpandRow(ListRow* row);
    void CollapseRow(ListRow* row);
    ListRow* FindRow(uint32_t id) const { return m_model->FindRow(id); }
    ListRow* RowAtPoint(const QPoint& viewportPos) const;
    // In list order (top to bottom as shown).
    std::vector<uint32_t> SelectedIds() const;
    std::vector<ListRow*> SelectedRows() const;
    // Position among all rows in list order (collapsed children included).
    int ShownIndex(const ListRow* row) const;
    void SelectRowOf(uint32_t id, bool select, bool clearOthers);
    void ClearSelectedRows();
    void BeginEdit(ListRow* row);
    bool Editing() const { return state() == QAbstractItemView::EditingState; }
    // Flips a check-box cell as a click inside its box does (code 9).
    void ToggleCheckCell(ListRow* row, int column);

signals:
    void ContextMenuRequested(const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool Notify(int code, ListNotification& record);
    ListNotification Record(uint32_t id) const;
    void OnExpandedChanged(const QModelIndex& index, bool expanded);
    void StartRename();
    void UpdateDrag(const QPoint& pos);
    void EndDrag(const QPoint& pos);
    uint32_t TargetIdAt(const QPoint& pos) const;

    CTreeListModel* m_model;
    CTreeListDelegate* m_delegate;
    IListOwner* m_owner = nullptr;
    uint32_t m_userWord = 0;
    bool m_slowRename = false;
    bool m_groupAlone = false;
    bool m_silentExpand = false;
    QTimer m_renameTimer;
    uint32_t m_renameRow = 0;
    // Drag state.
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPos;
    std::vector<uint32_t> m_dragged;
    QPointer<QLabel> m_dragImage;  // follows the pointer while dragging
};

}  // namespace qk::ui
