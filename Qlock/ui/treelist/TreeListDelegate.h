#pragma once
// Draws the cells of a tree list: check-box cells as a centred 16 by 16 box,
// grid lines when asked for, and the row height of the list's font; edits a
// choice cell with a drop-down list.

#include <QStyledItemDelegate>

namespace qk::ui {

inline constexpr int kCheckBoxSize = 16;

// The check box of a check-box cell: a 16 by 16 square centred in the cell.
QRect CheckBoxRect(const QRect& cell);

class CTreeListDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void SetGridLines(bool on) { m_grid = on; }
    bool GridLines() const { return m_grid; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    bool m_grid = false;
};

}  // namespace qk::ui
