#pragma once
// The key sequence editor (160): the sequence as a list of items (user name,
// password, tab, enter, a key with modifiers, literal text, a pause), with
// buttons to add, change, remove and move them. OK writes the items back.

#include <QDialog>
#include <string>
#include <vector>

#include "keyseq/EditorItems.h"

class QListWidget;
class QLineEdit;

namespace qk::ui {

// The text of an item in the editor's list.
QString EditorItemText(const keyseq::EditorItem& item);

class CKeySequenceEditor final : public QDialog {
    Q_OBJECT
public:
    CKeySequenceEditor(const std::string& sequence, QWidget* parent = nullptr);

    std::string Sequence() const;
    const std::vector<keyseq::EditorItem>& Items() const { return m_items; }
    // Adds an item after the current one (used by the buttons).
    void InsertItem(const keyseq::EditorItem& item);

private:
    void Reload(int current);
    void AddKey();
    void AddText();
    void AddPause();
    void EditCurrent();
    void RemoveCurrent();
    void MoveCurrent(int step);

    std::vector<keyseq::EditorItem> m_items;
    QListWidget* m_list;
    QLineEdit* m_preview;
};

// The item dialogs. Each edits `item` in place and answers whether OK was pressed.
bool RunKeyItemDialog(QWidget* parent, keyseq::EditorItem& item);
bool RunTextItemDialog(QWidget* parent, keyseq::EditorItem& item);
bool RunPauseItemDialog(QWidget* parent, keyseq::EditorItem& item);

}  // namespace qk::ui
