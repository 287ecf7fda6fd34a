/*
 * Lets the user choose a stored login or note, from a tree of kinds and folders or from a flat
 * list with send options. Both dialogs copy names, kinds and ids out of the database through a
 * CDbAccess and later answer from the item data alone. The tree function builds, runs and
 * evaluates its dialog in one call, while the list is filled by its constructor and its getters
 * read the widgets' state at the time they are called. In the tree an id of 0 means "no entry",
 * which is how headings are told from entries.
 */
#include "dialogs/LoginChoiceDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "database/DbLock.h"
#include "database/PwdDatabase.h"
#include "docui/ResourceText.h"
#include "rsc/dialog_ids.h"
#include "rsc/dialog_text_ids.h"
#include "rsc/string_ids.h"

namespace qk::ui {
namespace {

// The roles start above Qt::UserRole so that they don't collide with the roles Qt itself uses for
// text, icons and the like.
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kIdRole = Qt::UserRole + 2;

// Any kind other than app or web gets the notes caption, so a new kind needs its own case here.
QString KindCaption(uint32_t kind) {
    switch (kind) {
    case qk::kKindApp:
        return Text(qk::ids::kTabAppLogins);
    case qk::kKindWeb:
        return Text(qk::ids::kTabWebLogins);
    default:
        return Text(qk::ids::kTabNotes);
    }
}

QDialogButtonBox* OkCancel(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

// Column 0 must match the column read back after the dialog closes. Kind and folder headings never
// pass through here, so their id role stays unset and reads as 0.
void SetEntryData(QTreeWidgetItem* item, const CPwdItem& entry) {
    item->setData(0, kKindRole, entry.Kind());
    item->setData(0, kIdRole, entry.Id());
}

}  // namespace

std::optional<LoginChoice> RunLoginTreeDialog(QWidget* parent, CDbLock& lock, uint32_t kindMask, uint32_t preselectedId,
                                              const QString& title, uint32_t templateId) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dialog%1").arg(templateId));
    dialog.setWindowTitle(title.isEmpty() ? AppTitle() : title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* tree = new QTreeWidget(&dialog);
    tree->setObjectName(QStringLiteral("logins"));
    tree->setHeaderHidden(true);
    layout->addWidget(tree);
    layout->addWidget(OkCancel(dialog));
    QTreeWidgetItem* preselected = nullptr;
    {
        // The access object lives only in this block and is gone before exec() runs. The tree
        // keeps copies of names and ids, so no entry pointer outlives the access.
        CDbAccess access(lock);
        if (!access) return std::nullopt;
        for (uint32_t kind : qk::kStoredKinds) {
            // Kinds are bits: a mask holding just kKindWeb skips the other kinds and leaves a
            // single heading.
            if (!(kindMask & kind)) continue;
            auto* kindItem = new QTreeWidgetItem(tree, {KindCaption(kind)});
            // Without the selectable flag a heading can't be highlighted like an entry, but it can
            // still become the current item, hence the id checks below.
            kindItem->setFlags(Qt::ItemIsEnabled);
            for (const auto& folder : *access->FolderList(kind)) {
                // Entries of the root folder hang directly under the kind heading; any other
                // folder gets a heading of its own, even when it has no entries.
                QTreeWidgetItem* parentItem = kindItem;
                if (!folder->IsRoot()) {
                    parentItem = new QTreeWidgetItem(kindItem, {QString::fromStdString(folder->Name())});
                    parentItem->setFlags(Qt::ItemIsEnabled);
                }
                for (const auto& entry : folder->Entries()) {
                    auto* item = new QTreeWidgetItem(parentItem, {QString::fromStdString(entry->Name())});
                    SetEntryData(item, *entry);
                    if (entry->Id() == preselectedId) preselected = item;
                }
            }
        }
    }
    // Expanding acts on the items present at the time, so it has to follow the filling.
    tree->expandAll();
    if (preselected) tree->setCurrentItem(preselected);
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, &dialog, [&dialog](QTreeWidgetItem* item) {
        // A double click on a heading reads id 0 and leaves the dialog open.
        if (item->data(0, kIdRole).toUInt()) dialog.accept();
    });
    dialog.resize(320, 400);
    if (dialog.exec() != QDialog::Accepted || !tree->currentItem()) return std::nullopt;
    QTreeWidgetItem* chosen = tree->currentItem();
    uint32_t id = chosen->data(0, kIdRole).toUInt();
    // OK with a heading as current item counts as no choice, the same as Cancel.
    if (!id) return std::nullopt;
    return LoginChoice{chosen->data(0, kKindRole).toUInt(), id};
}

CLoginListDialog::CLoginListDialog(CDbLock& lock, LoginChoice initial, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this)), m_pick(new QCheckBox(Text(qk::ids::kLoginListPickWindow), this)) {
    setObjectName(QStringLiteral("dialog%1").arg(qk::dlg::kLoginList));
    setWindowTitle(AppTitle());
    m_list->setObjectName(QStringLiteral("logins"));
    m_pick->setObjectName(QStringLiteral("pickWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_pick);
    auto* sendBox = new QGroupBox(Text(qk::ids::kLoginListSendGroup), this);
    auto* sendLayout = new QVBoxLayout(sendBox);
    const QString sendTexts[3] = {Text(qk::ids::kLoginListSendBoth), Text(qk::ids::kLoginListSendPassword),
                                  Text(qk::ids::kLoginListSendUserName)};
    // The index i is the code that SendChoice returns, so the order of sendTexts must not change
    // on its own. The buttons share sendBox as parent, which makes Qt treat them as mutually
    // exclusive.
    for (int i = 0; i < 3; ++i) {
        m_send[i] = new QRadioButton(sendTexts[i], sendBox);
        m_send[i]->setObjectName(QStringLiteral("send%1").arg(i));
        sendLayout->addWidget(m_send[i]);
    }
    m_send[0]->setChecked(true);
    layout->addWidget(sendBox);
    layout->addWidget(OkCancel(*this));
    CDbAccess access(lock);
    // If the database can't be accessed the dialog still opens, with an empty list, and Choice
    // gives nullopt.
    if (!access) return;
    CDbIterState state(qk::kKindMaskStored);
    while (CPwdItem* entry = access->Iterate(state)) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry->Name()), m_list);
        item->setData(kKindRole, entry->Kind());
        item->setData(kIdRole, entry->Id());
        // Only the id is compared; initial.kind plays no part in the preselection.
        if (entry->Id() == initial.id) m_list->setCurrentItem(item);
    }
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

std::optional<LoginChoice> CLoginListDialog::Choice() const {
    QListWidgetItem* item = m_list->currentItem();
    if (!item) return std::nullopt;
    return LoginChoice{item->data(kKindRole).toUInt(), item->data(kIdRole).toUInt()};
}

bool CLoginListDialog::PickWindow() const { return m_pick->isChecked(); }

int CLoginListDialog::SendChoice() const { return m_send[1]->isChecked() ? 1 : m_send[2]->isChecked() ? 2 : 0; }

}  // namespace qk::ui
