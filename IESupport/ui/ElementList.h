#pragma once
// The element list (control 4097) of the capture wizard and the web entry
// dialog: one row per form element with a used box, name, type and value
// cell. Values are edited in place (text, masked password, or a choice); the
// rows' values stay in wiping buffers, the cells show masks unless values are shown.

#include <QTreeWidget>
#include <vector>

#include "pageedit/ElementRows.h"

namespace qk::ie::ui {

class CElementList final : public QTreeWidget {
    Q_OBJECT
public:
    explicit CElementList(QWidget* parent = nullptr);

    void SetRows(std::vector<CElementRow> rows);
    // The rows with the used boxes as ticked now.
    std::vector<CElementRow> Rows() const;
    void SetShowValues(bool show);
    bool ShowValues() const { return m_showValues; }
    // Width shares of the first three columns in percent; the value column takes the rest.
    void SetColumnShares(int used, int name, int type);
    // The selected row when exactly one is selected and it is a password row, else -1.
    int SelectedPasswordRow() const;
    void SetRowValue(int row, const qk::SecureBuffer& value);

    // Used by the value editor.
    const CElementRow& RowAt(int row) const { return m_rows[size_t(row)]; }

signals:
    void SelectionChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowCell(int row);
    void ApplyShares();

    std::vector<CElementRow> m_rows;
    bool m_showValues = false;
    int m_shares[3] = {10, 25, 25};
};

}  // namespace qk::ie::ui
