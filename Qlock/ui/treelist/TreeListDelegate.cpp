#include "treelist/TreeListDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>

#include "treelist/TreeListModel.h"

namespace qk::ui {

QRect CheckBoxRect(const QRect& cell) {
    return QRect(cell.center().x() - kCheckBoxSize / 2 + 1, cell.center().y() - kCheckBoxSize / 2 + 1, kCheckBoxSize,
                 kCheckBoxSize);
}

void CTreeListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    if (index.data(kCellKindRole).toInt() == kCellCheckBox) {
        QStyleOptionButton box;
        box.rect = CheckBoxRect(option.rect);
        box.state = QStyle::State_Enabled |
                    (index.data(Qt::EditRole).toString() != QLatin1String("0") ? QStyle::State_On : QStyle::State_Off);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
    }
    if (m_grid) {
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }
}

QSize CTreeListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The text height of the font plus its external leading plus 4 pixels.
    QFontMetrics fm(option.font);
    size.setHeight(std::max(fm.height() + fm.leading() + 4, kCheckBoxSize + 2));
    return size;
}

QWidget* CTreeListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    if (index.data(kCellKindRole).toInt() != kCellChoice) {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Qt cuts a pasted name at 32,767 characters without a word; the
        // rename refuses a name that does not fit instead.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setMaxLength(1 << 20);
        return editor;
    }
    auto* model = qobject_cast<const CTreeListModel*>(index.model());
    auto* combo = new QComboBox(parent);
    if (ListRow* row = model ? model->Row(index) : nullptr) {
        auto it = row->choices.find(index.column());
        if (it != row->choices.end()) combo->addItems(it->second);
    }
    return combo;
}

void CTreeListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void CTreeListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

}  // namespace qk::ui
