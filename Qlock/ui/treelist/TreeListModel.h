#pragma once
// The rows of a tree list: one record per row, owned by the model. Group rows
// can have children; the expanded state is kept in the record so the owner
// can read it back.

#include <QAbstractItemModel>
#include <QIcon>
#include <QPixmap>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace qk::ui {

// Cell kinds.
inline constexpr int kCellText = 0;
inline constexpr int kCellChoice = 3;    // edited with a drop-down list
inline constexpr int kCellCheckBox = 7;  // text "1" or "0", drawn as a check box

// Row flags.
inline constexpr uint32_t kRowGroup = 0x1;

// Extra data roles of the model.
inline constexpr int kCellKindRole = Qt::UserRole + 1;
inline constexpr int kRowIdRole = Qt::UserRole + 2;

struct ListRow {
    uint32_t id = 0;
    uint32_t flags = 0;
    QString text;
    std::vector<QString> cells;  // columns 1 and up
    std::map<int, int> cellKinds;
    std::map<int, QStringList> choices;
    int icon = -1;
    bool expanded = false;
    bool checked = false;
    ListRow* parent = nullptr;
    std::vector<std::unique_ptr<ListRow>> children;
    // Kept by the model, so that finding a row's place costs no search: its
    // index among its siblings, and its position in list order (every row,
    // top to bottom, collapsed children included; renumbered after changes).
    int indexInParent = -1;
    mutable int order = -1;

    bool IsGroup() const { return (flags & kRowGroup) != 0; }
    int Level() const;
    QString Cell(int column) const;
    void SetCell(int column, const QString& text);
    int CellKind(int column) const;
};

class CTreeListModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit CTreeListModel(QObject* parent = nullptr);
    ~CTreeListModel() override;

    void Clear();
    // Appends under `parent` (null: top level).
    ListRow* AddRow(ListRow* parent, const QString& text, uint32_t id, uint32_t flags);
    void SetHeaders(const QStringList& headers);
    const QStringList& Headers() const { return m_headers; }
    void SetIcons(const std::vector<QPixmap>& icons);
    bool HasIcons() const { return !m_icons.empty(); }
    void SetRowCheckBoxes(bool on) { m_rowChecks = on; }
    bool RowCheckBoxes() const { return m_rowChecks; }
    void SetRenameAllowed(bool on) { m_rename = on; }

    ListRow* Row(const QModelIndex& index) const;
    QModelIndex IndexOf(const ListRow* row, int column = 0) const;
    ListRow* FindRow(uint32_t id) const;
    // The row's position in list order (see ListRow::order).
    int OrderOf(const ListRow* row) const;
    const std::vector<std::unique_ptr<ListRow>>& TopRows() const { return m_top; }
    // Stores a cell text and repaints it.
    void SetCellText(ListRow* row, int column, const QString& text);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The first column of `row` was edited in place.
    void NameEdited(uint32_t rowId, const QString& text);

private:
    const std::vector<std::unique_ptr<ListRow>>& ChildrenOf(const ListRow* row) const;

    void Renumber() const;

    std::vector<std::unique_ptr<ListRow>> m_top;
    // The first row added with each id (FindRow's answer when ids are unique).
    std::unordered_map<uint32_t, ListRow*> m_byId;
    bool m_idsRepeat = false;          // then FindRow searches in list order
    mutable bool m_orderStale = true;  // ListRow::order needs renumbering
    QStringList m_headers;
    std::vector<QIcon> m_icons;
    bool m_rowChecks = false;
    bool m_rename = false;
};

}  // namespace qk::ui
