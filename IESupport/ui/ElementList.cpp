/*
 * Shows the elements of a login page as a table with a used box, name, type and an editable value.
 * The rows vector holds the real values, while the tree shows text made from it, with passwords
 * masked. Edits go from the delegate through SetRowValue into the vector and then back to the cell
 * through ShowCell. The used box is the exception: its state lives in the tree items and is merged
 * in when Rows is called. Item and vector positions must therefore stay the same.
 */
#include "ElementList.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "docui/MessageBoxes.h"
#include "docui/ResourceText.h"
#include "rsc/dialog_text_ids.h"
#include "docui/TextLimit.h"

namespace qk::ie::ui {

namespace {

// Follows the three columns whose widths are set by shares.
constexpr int kValueColumn = 3;

// Editors of the value cell: they read and write the list's rows, never the
// model's display text (which is only a mask for passwords).
class CValueDelegate final : public QStyledItemDelegate {
public:
    // The list is also the delegate's parent, so it deletes the delegate and the reference stays
    // valid.
    explicit CValueDelegate(CElementList& list) : QStyledItemDelegate(&list), m_list(list) {}

    // A null result means the cell cannot be edited: this holds for the other columns and for
    // element types without an editor.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        if (index.column() != kValueColumn) return nullptr;
        const CElementRow& row = m_list.RowAt(index.row());
        switch (IeCellEditor(row.element->Type())) {
        case CellEditor::kText:
        case CellEditor::kPassword: {
            auto* edit = new QLineEdit(parent);
            edit->setObjectName(QStringLiteral("valueEditor"));
            qk::ui::LimitStoredText(edit);
            // Decided when the editor opens: a password is typed hidden unless the list is showing
            // values.
            if (IeCellEditor(row.element->Type()) == CellEditor::kPassword && !m_list.ShowValues())
                edit->setEchoMode(QLineEdit::Password);
            return edit;
        }
        case CellEditor::kChoice: {
            auto* box = new QComboBox(parent);
            box->setObjectName(QStringLiteral("valueChoice"));
            for (const std::string& choice : IeCellChoices(*row.element)) box->addItem(QString::fromStdString(choice));
            return box;
        }
        default:
            return nullptr;
        }
    }
    // The value comes from the row, because the cell of a hidden password holds only asterisks,
    // which would otherwise be edited and stored. A value that is not among the choices gives
    // index -1, so the box shows no selection.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const CElementRow& row = m_list.RowAt(index.row());
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            qk::ui::PutSecret(edit, row.value);
        else if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentIndex(box->findText(QString::fromUtf8(row.value.c_str(), int(row.value.size()))));
    }
    // The model is left out on purpose of the storing: SetRowValue keeps the real value and writes
    // the display text itself.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            m_list.SetRowValue(index.row(), qk::ui::TakeSecret(edit));
        else if (auto* box = qobject_cast<QComboBox*>(editor))
            m_list.SetRowValue(index.row(), qk::SecureBuffer(box->currentText().toStdString()));
    }

private:
    CElementList& m_list;
};

}  // namespace

CElementList::CElementList(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("elementList"));
    setAccessibleName(QStringLiteral("Form elements"));
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    setItemDelegate(new CValueDelegate(*this));
    header()->setStretchLastSection(false);
    setHeaderLabels(qk::ui::TextLines(qk::ids::kWebEntryColumns));
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CElementList::SelectionChanged);
}

void CElementList::SetRows(std::vector<CElementRow> rows) {
    m_rows = std::move(rows);
    clear();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const CElementRow& row = m_rows[i];
        // Constructing the item with the tree as parent appends it, so its position equals i;
        // ShowCell below looks it up by that position.
        auto* item = new QTreeWidgetItem(this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                       (IeCellEditor(row.element->Type()) != CellEditor::kNone ? Qt::ItemIsEditable : Qt::NoItemFlags));
        item->setCheckState(0, row.used ? Qt::Checked : Qt::Unchecked);
        item->setText(1, QString::fromStdString(row.element->Name()));
        item->setText(2, qk::ui::Text(IeTypeTextId(row.element->Type())));
        ShowCell(int(i));
    }
}

// Returns a copy with the used flags read from the boxes, since ticking a box does not update
// m_rows.
std::vector<CElementRow> CElementList::Rows() const {
    std::vector<CElementRow> rows = m_rows;
    for (int i = 0; i < topLevelItemCount() && i < int(rows.size()); ++i)
        rows[size_t(i)].used = topLevelItem(i)->checkState(0) == Qt::Checked;
    return rows;
}

void CElementList::SetShowValues(bool show) {
    m_showValues = show;
    for (int i = 0; i < int(m_rows.size()); ++i) ShowCell(i);
}

// The mask has one asterisk for each QChar of the decoded text, not for each stored byte: "pässe"
// takes 6 bytes in UTF-8 but shows 5 asterisks.
void CElementList::ShowCell(int row) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return;
    const CElementRow& r = m_rows[size_t(row)];
    if (r.element->Type() == kElPassword && !m_showValues)
        item->setText(kValueColumn,
                      QString(int(QString::fromUtf8(r.value.c_str(), int(r.value.size())).size()), QLatin1Char('*')));
    else
        item->setText(kValueColumn, QString::fromUtf8(r.value.c_str(), int(r.value.size())));
}

// A row outside the list is ignored, so callers may pass a position without testing it first.
void CElementList::SetRowValue(int row, const qk::SecureBuffer& value) {
    if (row < 0 || row >= int(m_rows.size())) return;
    m_rows[size_t(row)].value = value;
    ShowCell(row);
}

// Gives -1 unless exactly one row is selected and it is a password; several selected passwords
// also give -1.
int CElementList::SelectedPasswordRow() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.size() != 1) return -1;
    const int row = indexOfTopLevelItem(selected.front());
    return row >= 0 && m_rows[size_t(row)].element->Type() == kElPassword ? row : -1;
}

void CElementList::SetColumnShares(int used, int name, int type) {
    m_shares[0] = used;
    m_shares[1] = name;
    m_shares[2] = type;
    ApplyShares();
}

// The shares are percentages of the visible width, and the value column gets the rest less 4
// pixels, but at least 20. With shares 15, 20 and 25 and a width of 400, the columns get 60, 80
// and 100, and the value gets 396 - 240 = 156.
void CElementList::ApplyShares() {
    const int width = viewport()->width();
    int rest = width - 4;
    for (int c = 0; c < 3; ++c) {
        const int w = width * m_shares[c] / 100;
        setColumnWidth(c, w);
        rest -= w;
    }
    setColumnWidth(kValueColumn, std::max(rest, 20));
}

void CElementList::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    ApplyShares();
}

void CElementList::keyPressEvent(QKeyEvent* event) {
    // F2 edits the value of the current row, whichever cell has the focus.
    if (event->key() == Qt::Key_F2 && currentItem()) {
        // Naming the value column sends the edit to the delegate's editor; rows without the
        // editable flag open none.
        editItem(currentItem(), kValueColumn);
        return;
    }
    // Space ticks or clears the used box of the current row.
    if (event->key() == Qt::Key_Space && currentItem()) {
        QTreeWidgetItem* item = currentItem();
        // Rows reads this state later. The key is not passed on, since the tree's own handling of
        // Space could toggle the box back.
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

}  // namespace qk::ie::ui
