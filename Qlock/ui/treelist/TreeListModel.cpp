#include "treelist/TreeListModel.h"

#include <algorithm>

namespace qk::ui {

int ListRow::Level() const {
    int level = 0;
    for (const ListRow* p = parent; p; p = p->parent) ++level;
    return level;
}

QString ListRow::Cell(int column) const {
    if (column == 0) return text;
    size_t i = size_t(column - 1);
    return i < cells.size() ? cells[i] : QString();
}

void ListRow::SetCell(int column, const QString& value) {
    if (column == 0) {
        text = value;
        return;
    }
    size_t i = size_t(column - 1);
    if (cells.size() <= i) cells.resize(i + 1);
    cells[i] = value;
}

int ListRow::CellKind(int column) const {
    auto it = cellKinds.find(column);
    return it == cellKinds.end() ? kCellText : it->second;
}

CTreeListModel::CTreeListModel(QObject* parent) : QAbstractItemModel(parent) {}
CTreeListModel::~CTreeListModel() = default;

void CTreeListModel::Clear() {
    // Rows go without a model reset, which would give the header back its
    // default section sizes.
    if (m_top.empty()) return;
    beginRemoveRows(QModelIndex(), 0, int(m_top.size()) - 1);
    m_top.clear();
    m_byId.clear();
    m_idsRepeat = false;
    m_orderStale = true;
    endRemoveRows();
}

ListRow* CTreeListModel::AddRow(ListRow* parentRow, const QString& text, uint32_t id, uint32_t flags) {
    auto& list = parentRow ? parentRow->children : m_top;
    int at = int(list.size());
    beginInsertRows(parentRow ? IndexOf(parentRow) : QModelIndex(), at, at);
    auto row = std::make_unique<ListRow>();
    row->text = text;
    row->id = id;
    row->flags = flags;
    row->parent = parentRow;
    row->indexInParent = at;
    ListRow* raw = row.get();
    list.push_back(std::move(row));
    if (!m_byId.emplace(id, raw).second) m_idsRepeat = true;
    m_orderStale = true;
    endInsertRows();
    return raw;
}

void CTreeListModel::SetHeaders(const QStringList& headers) {
    beginResetModel();
    m_headers = headers;
    endResetModel();
}

ListRow* CTreeListModel::Row(const QModelIndex& index) const {
    return index.isValid() ? static_cast<ListRow*>(index.internalPointer()) : nullptr;
}

const std::vector<std::unique_ptr<ListRow>>& CTreeListModel::ChildrenOf(const ListRow* row) const {
    return row ? row->children : m_top;
}

QModelIndex CTreeListModel::IndexOf(const ListRow* row, int column) const {
    if (!row) return {};
    const auto& siblings = ChildrenOf(row->parent);
    const int at = row->indexInParent;
    if (at < 0 || size_t(at) >= siblings.size() || siblings[size_t(at)].get() != row)
        return {};  // not (any more) a row of this model
    return createIndex(at, column, const_cast<ListRow*>(row));
}

void CTreeListModel::Renumber() const {
    int next = 0;
    std::vector<const ListRow*> pending;
    for (auto it = m_top.rbegin(); it != m_top.rend(); ++it) pending.push_back(it->get());
    while (!pending.empty()) {
        const ListRow* row = pending.back();
        pending.pop_back();
        row->order = next++;
        for (auto it = row->children.rbegin(); it != row->children.rend(); ++it) pending.push_back(it->get());
    }
    m_orderStale = false;
}

int CTreeListModel::OrderOf(const ListRow* row) const {
    if (!row || !IndexOf(row).isValid()) return -1;
    if (m_orderStale) Renumber();
    return row->order;
}

static ListRow* FindIn(const std::vector<std::unique_ptr<ListRow>>& rows, uint32_t id) {
    for (const auto& r : rows) {
        if (r->id == id) return r.get();
        if (ListRow* found = FindIn(r->children, id)) return found;
    }
    return nullptr;
}

ListRow* CTreeListModel::FindRow(uint32_t id) const {
    if (m_idsRepeat) return FindIn(m_top, id);
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

void CTreeListModel::SetCellText(ListRow* row, int column, const QString& text) {
    row->SetCell(column, text);
    QModelIndex i = IndexOf(row, column);
    emit dataChanged(i, i);
}

QModelIndex CTreeListModel::index(int row, int column, const QModelIndex& parentIndex) const {
    const auto& list = ChildrenOf(Row(parentIndex));
    if (row < 0 || row >= int(list.size()) || column < 0 || column >= columnCount()) return {};
    return createIndex(row, column, list[size_t(row)].get());
}

QModelIndex CTreeListModel::parent(const QModelIndex& child) const {
    ListRow* row = Row(child);
    return row ? IndexOf(row->parent) : QModelIndex();
}

int CTreeListModel::rowCount(const QModelIndex& parentIndex) const {
    if (parentIndex.column() > 0) return 0;
    return int(ChildrenOf(Row(parentIndex)).size());
}

int CTreeListModel::columnCount(const QModelIndex&) const { return std::max<int>(1, int(m_headers.size())); }

void CTreeListModel::SetIcons(const std::vector<QPixmap>& icons) {
    // The same picture on selected rows: the style's tinted version hides
    // the small quick-slot badge.
    m_icons.clear();
    for (const QPixmap& pixmap : icons) {
        QIcon icon;
        if (!pixmap.isNull()) {
            icon.addPixmap(pixmap, QIcon::Normal);
            icon.addPixmap(pixmap, QIcon::Selected);
        }
        m_icons.push_back(icon);
    }
}

QVariant CTreeListModel::data(const QModelIndex& index, int role) const {
    ListRow* row = Row(index);
    if (!row) return {};
    int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return row->CellKind(column) == kCellCheckBox ? QVariant() : QVariant(row->Cell(column));
    case Qt::EditRole:
        return row->Cell(column);
    case Qt::DecorationRole:
        if (column == 0 && row->icon >= 0 && size_t(row->icon) < m_icons.size()) return m_icons[size_t(row->icon)];
        return {};
    case Qt::CheckStateRole:
        if (column == 0 && m_rowChecks) return row->checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case kCellKindRole:
        return row->CellKind(column);
    case kRowIdRole:
        return row->id;
    default:
        return {};
    }
}

bool CTreeListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    ListRow* row = Row(index);
    if (!row) return false;
    if (role == Qt::CheckStateRole && index.column() == 0) {
        row->checked = value.toInt() == Qt::Checked;
        emit dataChanged(index, index);
        return true;
    }
    if (role != Qt::EditRole) return false;
    QString text = value.toString();
    row->SetCell(index.column(), text);
    emit dataChanged(index, index);
    if (index.column() == 0) emit NameEdited(row->id, text);
    return true;
}

QVariant CTreeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_headers.size())
        return m_headers[section];
    return {};
}

Qt::ItemFlags CTreeListModel::flags(const QModelIndex& index) const {
    ListRow* row = Row(index);
    if (!row) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    int column = index.column();
    if ((column == 0 && m_rename) || (column > 0 && row->CellKind(column) == kCellChoice)) f |= Qt::ItemIsEditable;
    if (column == 0 && m_rowChecks) f |= Qt::ItemIsUserCheckable;
    return f;
}

}  // namespace qk::ui
