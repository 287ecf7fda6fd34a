#include "dialogs/SearchDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <algorithm>

#include "database/DbIteration.h"
#include "rsc/dialog_ids.h"

namespace qk::ui {

const std::vector<uint32_t>& SearchOptionBits()
{
    static const std::vector<uint32_t> bits = {qk::kFindName,     qk::kFindComment, qk::kFindUserName,
                                               qk::kFindPath,     qk::kFindPassword, qk::kFindApp,
                                               qk::kFindWeb,      qk::kFindNote,     qk::kFindCaseSensitive};
    return bits;
}

namespace {

QString OptionText(uint32_t bit)
{
    switch (bit) {
    case qk::kFindName:
        return QObject::tr("&Names");
    case qk::kFindComment:
        return QObject::tr("&Comments");
    case qk::kFindUserName:
        return QObject::tr("&User names");
    case qk::kFindPath:
        return QObject::tr("Program paths and page &addresses");
    case qk::kFindPassword:
        return QObject::tr("&Passwords");
    case qk::kFindApp:
        return QObject::tr("Application &logins");
    case qk::kFindWeb:
        return QObject::tr("&Web logins");
    case qk::kFindNote:
        return QObject::tr("N&otes");
    default:
        return QObject::tr("Match c&ase");
    }
}

}  // namespace

void PushSearchHistory(std::vector<std::string>& history, const std::string& text)
{
    if (text.empty())
        return;
    history.erase(std::remove(history.begin(), history.end(), text), history.end());
    history.insert(history.begin(), text);
}

bool RunSearchDialog(QWidget* parent, SearchRequest& request, const std::vector<std::string>& history)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dialog%1").arg(qk::dlg::kSearch));
    dialog.setWindowTitle(QObject::tr("Find"));
    auto* layout = new QFormLayout(&dialog);
    auto* text = new QComboBox(&dialog);
    text->setObjectName(QStringLiteral("searchText"));
    text->setEditable(true);
    for (const std::string& h : history)
        text->addItem(QString::fromStdString(h));
    text->setCurrentText(QString::fromStdString(request.text));
    layout->addRow(QObject::tr("&Find:"), text);
    std::vector<QCheckBox*> boxes;
    uint32_t options = request.options ? request.options
                                       : qk::kFindName | qk::kFindComment | qk::kFindApp | qk::kFindWeb | qk::kFindNote;
    for (uint32_t bit : SearchOptionBits()) {
        auto* box = new QCheckBox(OptionText(bit), &dialog);
        box->setObjectName(QStringLiteral("option%1").arg(bit, 4, 16, QLatin1Char('0')));
        box->setChecked(options & bit);
        boxes.push_back(box);
        layout->addRow(box);
    }
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* current = buttons->addButton(QObject::tr("Find in this &list first"), QDialogButtonBox::AcceptRole);
    QPushButton* all = buttons->addButton(QObject::tr("Find in all li&sts"), QDialogButtonBox::AcceptRole);
    current->setObjectName(QStringLiteral("findCurrent"));
    all->setObjectName(QStringLiteral("findAll"));
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addRow(buttons);
    SearchScope scope = SearchScope::kCurrentFirst;
    QObject::connect(current, &QPushButton::clicked, &dialog, [&] {
        scope = SearchScope::kCurrentFirst;
        dialog.accept();
    });
    QObject::connect(all, &QPushButton::clicked, &dialog, [&] {
        scope = SearchScope::kAllLists;
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    request.text = text->currentText().toStdString();
    request.options = 0;
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i]->isChecked())
            request.options |= SearchOptionBits()[i];
    request.scope = scope;
    return true;
}

}  // namespace qk::ui
