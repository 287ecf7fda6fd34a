/*
 * A tree view over CTreeListModel that reports what the user does to one IListOwner. Input
 * handlers fill a record with Record and send it through Notify; rows travel in it by id. Dragging
 * and renaming by a slow second click are done here and not by Qt. A left press sets m_pressed, a
 * long enough move turns it into a drag of the ids in m_dragged, and the release ends it.
 * Expanding through ExpandRow or CollapseRow is silent, while the user's own is reported.
 */
#include "treelist/TreeList.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <functional>

#include "common/fill_arguments.h"
#include "common/resource_strings.h"
#include "rsc/dialog_text_ids.h"
#include "treelist/TreeListDelegate.h"

namespace qk::ui {
namespace {

constexpr int kLevelIndent = 14;

// Refuses a selection change whose result would hold a group row together
// with another row: a group row can only be selected alone.
class CGroupAloneSelection final : public QItemSelectionModel {
public:
    // The callback is asked at each select, so the rule can be switched while the list is in use.
    CGroupAloneSelection(QAbstractItemModel* model, std::function<bool()> active)
        : QItemSelectionModel(model), m_active(std::move(active)) {}

    using QItemSelectionModel::select;
    // Lets Qt work out the result first, as the command can be a toggle or a range, then puts the
    // old selection back if the result breaks the rule. Listeners therefore see two changes for a
    // refused one.
    void select(const QItemSelection& selection, SelectionFlags command) override {
        if (!m_active() || m_reverting) {
            QItemSelectionModel::select(selection, command);
            return;
        }
        QItemSelection before = this->selection();
        QItemSelectionModel::select(selection, command);
        if (Acceptable()) return;
        // A listener of the restoring change may call select again; the flag lets that through
        // without another check.
        m_reverting = true;
        QItemSelectionModel::select(before, ClearAndSelect);
        m_reverting = false;
    }

private:
    // One row or none always passes; a group row with one other row is refused, and so are two
    // group rows.
    bool Acceptable() const {
        QModelIndexList rows = selectedRows();
        if (rows.size() < 2) return true;
        auto* m = static_cast<const CTreeListModel*>(model());
        return std::none_of(rows.begin(), rows.end(), [m](const QModelIndex& i) { return m->Row(i)->IsGroup(); });
    }

    std::function<bool()> m_active;
    bool m_reverting = false;
};

// The drag image's text for several rows (the table's text takes one %u).
QString DraggedCountText(size_t count) {
    return QString::fromStdString(
        qk::FillArguments(qk::LoadString(qk::ids::kDragImageRowCount), {std::to_string(count)}));
}

}  // namespace

CTreeList::CTreeList(QWidget* parent)
    : QTreeView(parent), m_model(new CTreeListModel(this)), m_delegate(new CTreeListDelegate(this)) {
    setModel(m_model);
    // Comes after setModel, which installs a selection model of its own and would replace this
    // one.
    setSelectionModel(new CGroupAloneSelection(m_model, [this] { return m_groupAlone; }));
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Editing starts only through the explicit edit calls in BeginEdit and keyPressEvent.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own drag stays off, as the mouse handlers below run theirs.
    setDragEnabled(false);
    // Qt then measures one row for all, which keeps long lists quick but needs the rows to be
    // equally high.
    setUniformRowHeights(true);
    setRootIsDecorated(true);
    // A narrow step per level leaves the name column's text most of its width
    // (the stored default width of that column is 100 pixels).
    setIndentation(kLevelIndent);
    setAllColumnsShowFocus(true);
    setIconSize(QSize(16, 16));
    // The last column takes the rest of the width, as the owners' width rules ask.
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(false);
    m_renameTimer.setSingleShot(true);
    m_renameTimer.setInterval(kRenameDelayMs);
    connect(&m_renameTimer, &QTimer::timeout, this, &CTreeList::StartRename);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) { OnExpandedChanged(i, true); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) { OnExpandedChanged(i, false); });
    // The owner may rebuild the list in its answer, so the answer runs after
    // the editor has closed.
    connect(m_model, &CTreeListModel::NameEdited, this, [this](uint32_t id, const QString& text) {
        // The id is captured and not the row, which may be gone when the queued call runs. Qt
        // drops the call if the list is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this, id, text] {
                ListNotification r = Record(id);
                r.text = text;
                Notify(kListRenamed, r);
            },
            Qt::QueuedConnection);
    });
}

CTreeList::~CTreeList() = default;

void CTreeList::SetOwner(IListOwner* owner, uint32_t userWord) {
    m_owner = owner;
    m_userWord = userWord;
}

void CTreeList::SetIconList(std::vector<QPixmap> icons) { m_model->SetIcons(std::move(icons)); }

void CTreeList::SetSlowClickRename(bool on) {
    m_slowRename = on;
    m_model->SetRenameAllowed(on);
}

void CTreeList::SetGridLines(bool on) {
    m_delegate->SetGridLines(on);
    viewport()->update();
}

bool CTreeList::GridLines() const { return m_delegate->GridLines(); }

void CTreeList::SetColumns(const QStringList& headers, int width) {
    // The header may lay its sections out again after the reset below.
    header()->setDefaultSectionSize(width);
    m_model->Clear();
    m_model->SetHeaders(headers);
    for (int c = 0; c < headers.size(); ++c) {
        setColumnWidth(c, width);
        m_model->setHeaderData(c, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
    }
}

void CTreeList::DeleteAllRows() {
    // A pending rename looks its row up by id and could otherwise hit a new row with the same id.
    m_renameTimer.stop();
    m_model->Clear();
}

ListRow* CTreeList::AddRow(const QString& text, uint32_t id, uint32_t flags) {
    return m_model->AddRow(nullptr, text, id, flags);
}

ListRow* CTreeList::AddChildRow(ListRow* parent, const QString& text, uint32_t id, uint32_t flags) {
    return m_model->AddRow(parent, text, id, flags);
}

// Expands without telling the owner: the view emits its signal during the expand call, and
// OnExpandedChanged sends nothing while m_silentExpand is set. The row's own flag is set here too,
// since Qt emits nothing for a row already expanded.
void CTreeList::ExpandRow(ListRow* row) {
    m_silentExpand = true;
    row->expanded = true;
    expand(m_model->IndexOf(row));
    m_silentExpand = false;
}

void CTreeList::CollapseRow(ListRow* row) {
    m_silentExpand = true;
    row->expanded = false;
    collapse(m_model->IndexOf(row));
    m_silentExpand = false;
}

void CTreeList::OnExpandedChanged(const QModelIndex& index, bool expanded) {
    ListRow* row = m_model->Row(index);
    if (!row) return;
    row->expanded = expanded;
    if (m_silentExpand) return;
    ListNotification r = Record(row->id);
    Notify(expanded ? kListExpanded : kListCollapsed, r);
}

ListRow* CTreeList::RowAtPoint(const QPoint& viewportPos) const { return m_model->Row(indexAt(viewportPos)); }

std::vector<ListRow*> CTreeList::SelectedRows() const {
    // From the selection, not from every row: a command-state pass asks
    // this for each command, and a list can hold 65,535 rows.
    std::vector<ListRow*> out;
    for (const QModelIndex& index : selectionModel()->selectedRows(0))
        if (ListRow* row = m_model->Row(index)) out.push_back(row);
    // The selection model promises no list order, but a drag record must carry its ids in that
    // order. Sorting also puts duplicates side by side, as unique needs.
    std::sort(out.begin(), out.end(),
              [this](const ListRow* a, const ListRow* b) { return m_model->OrderOf(a) < m_model->OrderOf(b); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int CTreeList::ShownIndex(const ListRow* row) const { return m_model->OrderOf(row); }

std::vector<uint32_t> CTreeList::SelectedIds() const {
    std::vector<uint32_t> ids;
    for (ListRow* r : SelectedRows()) ids.push_back(r->id);
    return ids;
}

// An unknown id changes nothing. With select false the clearOthers argument has no effect: that
// row alone is deselected.
void CTreeList::SelectRowOf(uint32_t id, bool select, bool clearOthers) {
    ListRow* row = m_model->FindRow(id);
    if (!row) return;
    QModelIndex index = m_model->IndexOf(row);
    auto flags = QItemSelectionModel::Rows |
                 (select ? (clearOthers ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select)
                         : QItemSelectionModel::Deselect);
    selectionModel()->select(index, flags);
    if (select) {
        // NoUpdate moves the focus without touching the selection just made.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        scrollTo(index);
    }
}

void CTreeList::ClearSelectedRows() { selectionModel()->clearSelection(); }

void CTreeList::BeginEdit(ListRow* row) {
    if (!row) return;
    QModelIndex index = m_model->IndexOf(row);
    scrollTo(index);
    edit(index);
}

// Only the text "0" counts as unticked: "0" becomes "1" with checkState 1, and anything else
// becomes "0" with checkState 0.
void CTreeList::ToggleCheckCell(ListRow* row, int column) {
    QString now = row->Cell(column) == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0");
    m_model->SetCellText(row, column, now);
    ListNotification r = Record(row->id);
    r.checkState = now != QLatin1String("0") ? 1 : 0;
    r.column = column;
    Notify(kListCheckCell, r);
}

ListNotification CTreeList::Record(uint32_t id) const {
    ListNotification r;
    r.control = const_cast<CTreeList*>(this);
    r.userWord = m_userWord;
    r.id = id;
    return r;
}

// Without an owner the answer is false, which also forbids a drop.
bool CTreeList::Notify(int code, ListNotification& record) { return m_owner && m_owner->OnListNotify(code, record); }

// The row may have been removed or deselected while the timer ran, so it is found again by id and
// must still be selected.
void CTreeList::StartRename() {
    ListRow* row = m_model->FindRow(m_renameRow);
    std::vector<ListRow*> sel = SelectedRows();
    if (row && std::find(sel.begin(), sel.end(), row) != sel.end()) BeginEdit(row);
}

void CTreeList::mousePressEvent(QMouseEvent* event) {
    QPoint pos = event->position().toPoint();
    QModelIndex index = indexAt(pos);
    ListRow* row = m_model->Row(index);
    m_renameTimer.stop();
    if (row && event->button() == Qt::LeftButton) {
        int column = index.column();
        if (row->CellKind(column) == kCellCheckBox) {
            if (CheckBoxRect(visualRect(index)).contains(pos)) ToggleCheckCell(row, column);
            QTreeView::mousePressEvent(event);
            return;
        }
        bool wasSelected = selectionModel()->isRowSelected(index.row(), index.parent());
        // Only an unmodified press in the first column of the one selected row starts the wait;
        // the press that selects the row does not.
        if (m_slowRename && column == 0 && wasSelected && event->modifiers() == Qt::NoModifier &&
            SelectedRows().size() == 1) {
            m_renameRow = row->id;
            m_renameTimer.start();
        }
        m_pressed = true;
        m_pressPos = pos;
        // A press on a selected row keeps the selection, so that several rows
        // can be dragged; the expand mark left of the item still works.
        if (wasSelected && event->modifiers() == Qt::NoModifier && visualRect(index).contains(pos)) {
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            // Skipping Qt's handler is what keeps the selection; mouseReleaseEvent narrows it if
            // no drag follows.
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

void CTreeList::mouseMoveEvent(QMouseEvent* event) {
    QPoint pos = event->position().toPoint();
    // The distance is the sum of both axes: with a start distance of 10, a move of 6 pixels right
    // and 4 down is enough.
    if (m_pressed && !m_dragging && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragged = SelectedIds();
        m_renameTimer.stop();
        m_dragging = !m_dragged.empty();
        if (m_dragging) {
            ListRow* first = m_model->FindRow(m_dragged.front());
            m_dragImage = new QLabel(this, Qt::ToolTip);
            m_dragImage->setText(m_dragged.size() == 1 && first ? first->text : DraggedCountText(m_dragged.size()));
            m_dragImage->setFrameStyle(QFrame::Box);
            m_dragImage->adjustSize();
        }
    }
    if (m_dragging) {
        UpdateDrag(pos);
        return;
    }
    // Below the start distance Qt must not see the move, as it would extend the selection with the
    // pointer.
    if (!m_pressed) QTreeView::mouseMoveEvent(event);
}

void CTreeList::mouseReleaseEvent(QMouseEvent* event) {
    QPoint pos = event->position().toPoint();
    bool wasDragging = m_dragging;
    bool keptSelection = m_pressed && !m_dragging;
    // Cleared before EndDrag, where the owner may open a dialog and so let more mouse events in.
    m_pressed = false;
    m_dragging = false;
    if (wasDragging) {
        unsetCursor();
        viewport()->unsetCursor();
        EndDrag(pos);
        return;
    }
    // A plain click on one of several selected rows selects that row alone.
    if (keptSelection && event->modifiers() == Qt::NoModifier) {
        // With three rows selected, this leaves only the clicked one; the press had to keep all
        // three in case a drag followed.
        QModelIndex index = indexAt(pos);
        if (index.isValid() && SelectedRows().size() > 1)
            selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    QTreeView::mouseReleaseEvent(event);
}

uint32_t CTreeList::TargetIdAt(const QPoint& pos) const {
    ListRow* row = RowAtPoint(pos);
    return row ? row->id : kNoRow;
}

// The owner is asked anew at each move, so the cursor follows its answer for the row under the
// pointer. The image stands 16 pixels off, clear of the pointer.
void CTreeList::UpdateDrag(const QPoint& pos) {
    if (m_dragImage) {
        m_dragImage->move(viewport()->mapToGlobal(pos) + QPoint(16, 16));
        m_dragImage->show();
    }
    ListNotification r = Record(m_dragged.front());
    r.secondId = TargetIdAt(pos);
    r.point = pos;
    bool allowed = Notify(kListDragOver, r);
    viewport()->setCursor(allowed ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void CTreeList::EndDrag(const QPoint& pos) {
    delete m_dragImage;
    ListNotification r = Record(m_dragged.front());
    r.secondId = TargetIdAt(pos);
    r.point = pos;
    // The first id is read above, before the list is moved out; clear then gives the moved-from
    // vector a known state.
    r.dragged = std::move(m_dragged);
    m_dragged.clear();
    // The drop runs only where the drag-over answer allows it.
    if (Notify(kListDragOver, r)) Notify(kListDropped, r);
}

void CTreeList::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first press of the double click may have started the rename timer.
    m_renameTimer.stop();
    QPoint pos = event->position().toPoint();
    QModelIndex index = indexAt(pos);
    ListRow* row = m_model->Row(index);
    QTreeView::mouseDoubleClickEvent(event);
    if (row && event->button() == Qt::LeftButton) {
        ListNotification r = Record(row->id);
        r.point = pos;
        Notify(kListDoubleClick, r);
    }
}

void CTreeList::keyPressEvent(QKeyEvent* event) {
    QModelIndex current = currentIndex();
    ListRow* row = m_model->Row(current);
    // Plus, minus and asterisk act on the tree only from the keypad; the main keys go on to Qt.
    bool keypad = event->modifiers() & Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Plus:
        if (keypad && row) {
            expand(m_model->IndexOf(row));
            return;
        }
        break;
    case Qt::Key_Minus:
        if (keypad && row) {
            collapse(m_model->IndexOf(row));
            return;
        }
        break;
    case Qt::Key_Asterisk:
        if (keypad && row) {
            expandRecursively(m_model->IndexOf(row));
            return;
        }
        break;
    case Qt::Key_Space:
        if (row && m_model->RowCheckBoxes()) {
            m_model->setData(m_model->IndexOf(row), row->checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // While an editor is open, Enter and Delete are left to Qt. A choice cell opens its editor
        // and sends no kListEnter.
        if (row && state() != QAbstractItemView::EditingState) {
            if (row->CellKind(current.column()) == kCellChoice) {
                edit(current);
            } else {
                ListNotification r = Record(row->id);
                Notify(kListEnter, r);
            }
            return;
        }
        break;
    case Qt::Key_Delete:
        if (state() != QAbstractItemView::EditingState) {
            // Sent even without a current row, then with id 0.
            ListNotification r = Record(row ? row->id : 0);
            Notify(kListDelete, r);
            return;
        }
        break;
    default:
        break;
    }
    QTreeView::keyPressEvent(event);
}

void CTreeList::contextMenuEvent(QContextMenuEvent* event) { emit ContextMenuRequested(event->globalPos()); }

}  // namespace qk::ui
