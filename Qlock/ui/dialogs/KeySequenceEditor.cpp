/*
 * Lets the user build a key sequence as a list of items and turns it back into text. The
 * constructor parses the sequence into m_items, which is the real state; the list widget and the
 * preview line are only views of it. Each change alters m_items first and then calls Reload, which
 * redraws both views and sets the selection. Row numbers serve directly as indexes into m_items,
 * so the two must not differ in order or length when a button is handled. The caller reads
 * Sequence after the dialog is accepted.
 */
#include "dialogs/KeySequenceEditor.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "docui/ResourceText.h"
#include "keyseq/KeyNames.h"
#include "rsc/dialog_ids.h"
#include "rsc/dialog_text_ids.h"
#include "viewops/SequenceItems.h"

namespace qk::ui {

using keyseq::EditorItem;

// Gives the list text of one item. Keys get their modifiers in front, in the order ctrl, alt,
// shift and then the force mark; literal text is put in quotes, so leading or trailing blanks can
// be seen and a text is not mistaken for a key name.
QString EditorItemText(const EditorItem& item) {
    switch (item.kind) {
    case EditorItem::Kind::kUserName:
        return QString::fromStdString(keyseq::DisplayName("USERNAME", false));
    case EditorItem::Kind::kPassword:
        return QString::fromStdString(keyseq::DisplayName("PASSWORD", false));
    case EditorItem::Kind::kTab:
        return QString::fromStdString(keyseq::DisplayName("_TAB", false));
    case EditorItem::Kind::kEnter:
        return QString::fromStdString(keyseq::DisplayName("_ENTER", false));
    case EditorItem::Kind::kKey: {
        QString text;
        if (item.modifiers.ctrl) text += Text(qk::ids::kKeyItemCtrl) + QLatin1Char('+');
        if (item.modifiers.alt) text += Text(qk::ids::kKeyItemAlt) + QLatin1Char('+');
        if (item.modifiers.shift) text += Text(qk::ids::kKeyItemShift) + QLatin1Char('+');
        if (item.modifiers.forceKey) text += Text(qk::ids::kKeyItemForceKeyMark) + QLatin1Char(' ');
        return text + QString::fromStdString(keyseq::DisplayName(keyseq::KeyName(item.keyCode, false), false));
    }
    case EditorItem::Kind::kText:
        return QStringLiteral("\"%1\"").arg(QString::fromStdString(item.text));
    case EditorItem::Kind::kPause:
        return QString::fromStdString(keyseq::FormatPauseItem(item.pauseMs));
    }
    // Reached only for a kind outside the enumeration's cases, and gives an empty text.
    return {};
}

CKeySequenceEditor::CKeySequenceEditor(const std::string& sequence, QWidget* parent)
    : QDialog(parent),
      m_items(viewops::ReadEditorItems(sequence)),
      m_list(new QListWidget(this)),
      m_preview(new QLineEdit(this)) {
    setObjectName(QStringLiteral("dialog%1").arg(qk::dlg::kKeySequenceEditor));
    setWindowTitle(Text(qk::ids::kSeqEditorCaption));
    m_list->setObjectName(QStringLiteral("items"));
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setReadOnly(true);
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    outer->addLayout(row);
    row->addWidget(m_list, 1);
    auto* buttons = new QGridLayout;
    row->addLayout(buttons);
    // Creates a button at a grid row and column and connects it. The generic slot parameter is
    // needed because each lambda passed in has its own type.
    auto button = [this, buttons](const QString& text, const char* name, int r, int c, auto slot) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b, r, c);
        connect(b, &QPushButton::clicked, this, slot);
    };
    button(Text(qk::ids::kSeqEditorUserName), "addUserName", 0, 0, [this] { InsertItem(EditorItem::UserName()); });
    button(Text(qk::ids::kSeqEditorPassword), "addPassword", 1, 0, [this] { InsertItem(EditorItem::Password()); });
    button(Text(qk::ids::kSeqEditorTab), "addTab", 2, 0, [this] { InsertItem(EditorItem::Tab()); });
    button(Text(qk::ids::kSeqEditorEnter), "addEnter", 3, 0, [this] { InsertItem(EditorItem::Enter()); });
    button(Text(qk::ids::kSeqEditorKey), "addKey", 4, 0, [this] { AddKey(); });
    button(Text(qk::ids::kSeqEditorText), "addText", 5, 0, [this] { AddText(); });
    button(Text(qk::ids::kSeqEditorPause), "addPause", 6, 0, [this] { AddPause(); });
    button(Text(qk::ids::kSeqEditorChange), "change", 0, 1, [this] { EditCurrent(); });
    button(Text(qk::ids::kSeqEditorRemove), "remove", 1, 1, [this] { RemoveCurrent(); });
    button(Text(qk::ids::kSeqEditorMoveUp), "moveUp", 2, 1, [this] { MoveCurrent(-1); });
    button(Text(qk::ids::kSeqEditorMoveDown), "moveDown", 3, 1, [this] { MoveCurrent(1); });
    outer->addWidget(m_preview);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(box);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { EditCurrent(); });
    // Selects the last item, so new items are added at the end. An empty sequence gives -1, which
    // Reload takes as no selection.
    Reload(int(m_items.size()) - 1);
    resize(520, 340);
}

std::string CKeySequenceEditor::Sequence() const { return keyseq::WriteEditorItems(m_items); }

// Rebuilds the list from m_items. Clearing it loses the selection, so the caller passes the row to
// select; a row out of range selects nothing.
void CKeySequenceEditor::Reload(int current) {
    m_list->clear();
    for (const EditorItem& item : m_items) m_list->addItem(EditorItemText(item));
    if (current >= 0 && current < m_list->count()) m_list->setCurrentRow(current);
    m_preview->setText(QString::fromStdString(Sequence()));
}

// Inserts behind the selected item and selects the new one, so repeated inserts keep their order.
// With three items and row 0 selected the place is 1; with no selection currentRow is -1, the
// place comes out as 0 and is changed to 3, the end.
void CKeySequenceEditor::InsertItem(const EditorItem& item) {
    int at = m_list->currentRow() + 1;
    if (at <= 0 || at > int(m_items.size())) at = int(m_items.size());
    m_items.insert(m_items.begin() + at, item);
    Reload(at);
}

void CKeySequenceEditor::AddKey() {
    // Key code 0 makes the dialog start with a blank key name.
    EditorItem item = EditorItem::Key({}, 0);
    if (RunKeyItemDialog(this, item)) InsertItem(item);
}

void CKeySequenceEditor::AddText() {
    EditorItem item = EditorItem::Text({});
    if (RunTextItemDialog(this, item) && !item.text.empty()) InsertItem(item);
}

void CKeySequenceEditor::AddPause() {
    EditorItem item = EditorItem::Pause(1000);
    if (RunPauseItemDialog(this, item)) InsertItem(item);
}

// Edits a copy and puts it back only after OK. User name, password, tab and enter have nothing to
// set, so for them the result is false and nothing happens.
void CKeySequenceEditor::EditCurrent() {
    int row = m_list->currentRow();
    if (row < 0 || row >= int(m_items.size())) return;
    EditorItem item = m_items[size_t(row)];
    bool ok = item.kind == EditorItem::Kind::kKey     ? RunKeyItemDialog(this, item)
              : item.kind == EditorItem::Kind::kText  ? RunTextItemDialog(this, item)
              : item.kind == EditorItem::Kind::kPause ? RunPauseItemDialog(this, item)
                                                      : false;
    if (ok) {
        m_items[size_t(row)] = item;
        Reload(row);
    }
}

void CKeySequenceEditor::RemoveCurrent() {
    int row = m_list->currentRow();
    if (row < 0 || row >= int(m_items.size())) return;
    m_items.erase(m_items.begin() + row);
    // The item that followed moves into the gap and is selected. If the last of three is removed,
    // min(2, 1) selects row 1; if none is left, the result is -1.
    Reload(std::min(row, int(m_items.size()) - 1));
}

// Swaps the selected item with its neighbour, -1 for up and 1 for down, and keeps it selected; at
// either end nothing happens.
void CKeySequenceEditor::MoveCurrent(int step) {
    int row = m_list->currentRow();
    int other = row + step;
    // The test of row is needed on its own: with no selection, row -1 and step 1 give 0 for other,
    // which would pass the remaining tests.
    if (row < 0 || other < 0 || other >= int(m_items.size())) return;
    std::swap(m_items[size_t(row)], m_items[size_t(other)]);
    Reload(other);
}

}  // namespace qk::ui
