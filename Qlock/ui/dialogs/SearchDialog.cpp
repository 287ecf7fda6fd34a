/*
 * Runs the search dialog and keeps the search history in order. RunSearchDialog fills its widgets
 * from the last request, and on acceptance writes text, options and scope back to it; on Cancel
 * the request stays as it was. The list from SearchOptionBits sets the order of the check boxes
 * and is used again to turn them back into bits, so box and bit are matched by position. Storing
 * the text in the history is a separate call to PushSearchHistory.
 */
#include "dialogs/SearchDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <algorithm>

#include "database/DbIteration.h"
#include "docui/ResourceText.h"
#include "rsc/dialog_ids.h"
#include "rsc/dialog_text_ids.h"

namespace qk::ui {

const std::vector<uint32_t>& SearchOptionBits() {
    static const std::vector<uint32_t> bits = {qk::kFindName, qk::kFindComment,  qk::kFindUserName,
                                               qk::kFindPath, qk::kFindPassword, qk::kFindApp,
                                               qk::kFindWeb,  qk::kFindNote,     qk::kFindCaseSensitive};
    return bits;
}

namespace {

// The default case serves kFindCaseSensitive, so a bit added to SearchOptionBits without a case
// here would show the match-case caption.
QString OptionText(uint32_t bit) {
    switch (bit) {
    case qk::kFindName:
        return Text(qk::ids::kSearchNames);
    case qk::kFindComment:
        return Text(qk::ids::kSearchComments);
    case qk::kFindUserName:
        return Text(qk::ids::kSearchUserNames);
    case qk::kFindPath:
        return Text(qk::ids::kSearchPaths);
    case qk::kFindPassword:
        return Text(qk::ids::kSearchPasswords);
    case qk::kFindApp:
        return Text(qk::ids::kSearchAppLogins);
    case qk::kFindWeb:
        return Text(qk::ids::kSearchWebLogins);
    case qk::kFindNote:
        return Text(qk::ids::kSearchNotes);
    default:
        return Text(qk::ids::kSearchMatchCase);
    }
}

}  // namespace

// Equality is exact, so "Mail" and "mail" are separate entries. With the history a, b, c, pushing
// c gives c, a, b. Empty text changes nothing, and the length is not limited here.
void PushSearchHistory(std::vector<std::string>& history, const std::string& text) {
    if (text.empty()) return;
    history.erase(std::remove(history.begin(), history.end(), text), history.end());
    history.insert(history.begin(), text);
}

bool RunSearchDialog(QWidget* parent, SearchRequest& request, const std::vector<std::string>& history) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dialog%1").arg(qk::dlg::kSearch));
    dialog.setWindowTitle(Text(qk::ids::kSearchCaption));
    auto* layout = new QFormLayout(&dialog);
    auto* text = new QComboBox(&dialog);
    text->setObjectName(QStringLiteral("searchText"));
    text->setEditable(true);
    for (const std::string& h : history) text->addItem(QString::fromStdString(h));
    // This has to follow the filling: adding the first item to an empty combo box makes it current
    // and puts its text in the field. Set afterwards, an empty request text really leaves the
    // field empty.
    text->setCurrentText(QString::fromStdString(request.text));
    layout->addRow(Text(qk::ids::kSearchText), text);
    std::vector<QCheckBox*> boxes;
    // Options of 0 mean that nothing was chosen yet and give the default set. A search accepted
    // with no box checked also stores 0, so the next dialog starts from the defaults again.
    uint32_t options = request.options ? request.options
                                       : qk::kFindName | qk::kFindComment | qk::kFindApp | qk::kFindWeb | qk::kFindNote;
    for (uint32_t bit : SearchOptionBits()) {
        auto* box = new QCheckBox(OptionText(bit), &dialog);
        // The name holds the bit as four hex digits padded with zeros: a bit of 0x10 would give
        // "option0010".
        box->setObjectName(QStringLiteral("option%1").arg(bit, 4, 16, QLatin1Char('0')));
        box->setChecked(options & bit);
        boxes.push_back(box);
        layout->addRow(box);
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* current = buttons->addButton(Text(qk::ids::kSearchCurrentFirst), QDialogButtonBox::AcceptRole);
    QPushButton* all = buttons->addButton(Text(qk::ids::kSearchAllLists), QDialogButtonBox::AcceptRole);
    current->setObjectName(QStringLiteral("findCurrent"));
    all->setObjectName(QStringLiteral("findAll"));
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addRow(buttons);
    SearchScope scope = SearchScope::kCurrentFirst;
    // Each button has its own handler because the box's accepted signal would not tell which of
    // the two was pressed. The scope is set before accept() ends the loop.
    QObject::connect(current, &QPushButton::clicked, &dialog, [&] {
        scope = SearchScope::kCurrentFirst;
        dialog.accept();
    });
    QObject::connect(all, &QPushButton::clicked, &dialog, [&] {
        scope = SearchScope::kAllLists;
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return false;
    request.text = text->currentText().toStdString();
    request.options = 0;
    // Position i in boxes is position i in SearchOptionBits, as the boxes were created in that
    // order.
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]->isChecked()) request.options |= SearchOptionBits()[i];
    request.scope = scope;
    return true;
}

}  // namespace qk::ui
