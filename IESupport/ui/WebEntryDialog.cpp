/*
 * Fills the web entry dialog from the caller's data and writes the edits back only when the dialog
 * is accepted. The constructor works on a copy of the page, m_base, while edited values live in
 * the element list's rows; IePageFromRows joins the two whenever a current page is needed. Refresh
 * replaces m_base with a page newly read from the browser, and ShowPage then puts it into the
 * fields and the list. The free functions fill the submit and web mode boxes and keep the stored
 * value as item data, so the shown text can differ from what is saved.
 */
#include "WebEntryDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ElementList.h"
#include "docui/MessageBoxes.h"
#include "docui/ResourceText.h"
#include "iesupport/IeSupport.h"
#include "pageedit/ElementRows.h"
#include "rsc/dialog_text_ids.h"
#include "rsc/string_ids.h"
#include "docui/TextLimit.h"
#include "database/TextLimits.h"

namespace qk::ie::ui {

using qk::ui::Text;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The label's text without its mnemonic and colon, for the accessibility name.
QString Plain(uint32_t id) { return Text(id).remove(QLatin1Char('&')).remove(QLatin1Char(':')); }

// The label id also picks the length limit: the comment field passes kMaxCommentChars to
// LimitStoredText, the other fields pass 0.
QLineEdit* Field(const char* object, uint32_t label, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(object));
    edit->setAccessibleName(Plain(label));
    qk::ui::LimitStoredText(edit, label == qk::ids::kWebEntryComment ? qk::kMaxCommentChars : 0);
    return edit;
}

}  // namespace

// The hook must run before the base call, because the popup shows the items present at that
// moment.
void CSubmitChoiceBox::showPopup() {
    if (beforeShow) beforeShow();
    QComboBox::showPopup();
}

// A choice with a nonzero textId is shown from the resources, otherwise with its own text. The
// submit string travels as a byte array in the item data, which SelectedSubmit turns back into the
// same string. Clearing drops the old selection, so a caller that wants to keep it must read it
// first and pass it as `submit`.
void FillSubmitChoices(QComboBox& box, const CIePageInfo& page, const std::string& submit) {
    box.clear();
    const auto choices = IeSubmitChoices(page);
    for (const CSubmitChoice& choice : choices)
        box.addItem(choice.textId ? Text(choice.textId) : Q(choice.text), QByteArray::fromStdString(choice.submit));
    box.setCurrentIndex(IeSubmitChoiceRow(choices, submit));
}

// With no row selected the result is an empty string.
std::string SelectedSubmit(const QComboBox& box) {
    return box.currentIndex() < 0 ? std::string() : box.currentData().toByteArray().toStdString();
}

// The mode number is the item data, not the row: if the selected row holds mode 3, accept stores 3
// wherever that row stands in the list.
void FillWebModes(QComboBox& box, int mode) {
    box.clear();
    for (const CWebModeRow& row : IeWebModeRows()) box.addItem(Text(row.textId), row.mode);
    box.setCurrentIndex(IeWebModeRow(mode));
}

// `data` is kept by reference and must outlive the dialog. Its page is cloned, or replaced by an
// empty one when null, so cancelling leaves the caller's data as it was.
CWebEntryDialog::CWebEntryDialog(CWebEntryData& data, CWebEntryEnv env, QWidget* parent)
    : QDialog(parent), m_data(data), m_env(std::move(env)) {
    setObjectName(QStringLiteral("webEntryDialog"));
    setWindowTitle(Text(qk::ids::kWebEntryCaption));
    m_base = data.page ? data.page->Clone() : std::make_unique<CIePageInfo>();

    m_name = Field("name", qk::ids::kWebEntryName, this);
    m_comment = Field("comment", qk::ids::kWebEntryComment, this);
    m_address = Field("address", qk::ids::kWebEntryAddress, this);
    m_title = Field("title", qk::ids::kWebEntryTitle, this);
    auto* form = new QFormLayout;
    form->addRow(Text(qk::ids::kWebEntryName), m_name);
    form->addRow(Text(qk::ids::kWebEntryComment), m_comment);
    form->addRow(Text(qk::ids::kWebEntryAddress), m_address);
    form->addRow(Text(qk::ids::kWebEntryTitle), m_title);

    m_list = new CElementList(this);
    m_list->setMinimumSize(520, 180);
    auto* listLabel = new QLabel(Text(qk::ids::kWebEntryElements), this);
    listLabel->setBuddy(m_list);
    m_showValues = new QCheckBox(Text(qk::ids::kWebEntryShowValues), this);
    m_showValues->setObjectName(QStringLiteral("showValues"));
    m_generate = new QPushButton(Text(qk::ids::kWebEntryGenerate), this);
    m_generate->setObjectName(QStringLiteral("generate"));
    m_generate->setEnabled(false);
    auto* refresh = new QPushButton(Text(qk::ids::kWebEntryRefresh), this);
    refresh->setObjectName(QStringLiteral("refresh"));
    // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter in a
    // field could trigger Refresh or Generate instead of OK.
    refresh->setAutoDefault(false);
    m_generate->setAutoDefault(false);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(m_showValues);
    listButtons->addStretch();
    listButtons->addWidget(m_generate);
    listButtons->addWidget(refresh);

    m_submit = new CSubmitChoiceBox(this);
    m_submit->setObjectName(QStringLiteral("submit"));
    m_submit->setAccessibleName(Plain(qk::ids::kWebEntrySubmit));
    m_webMode = new QComboBox(this);
    m_webMode->setObjectName(QStringLiteral("webMode"));
    m_webMode->setAccessibleName(Plain(qk::ids::kWebEntryWebMode));
    auto* lists = new QFormLayout;
    lists->addRow(Text(qk::ids::kWebEntrySubmit), m_submit);
    lists->addRow(Text(qk::ids::kWebEntryWebMode), m_webMode);
    m_autoFill = new QCheckBox(Text(qk::ids::kWebEntryAutoFill), this);
    m_autoFill->setObjectName(QStringLiteral("autoFill"));
    m_second = new QCheckBox(Text(qk::ids::kWebEntryAskLogin), this);
    m_second->setObjectName(QStringLiteral("askLogin"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(listLabel);
    layout->addWidget(m_list, 1);
    layout->addLayout(listButtons);
    layout->addLayout(lists);
    layout->addWidget(m_autoFill);
    layout->addWidget(m_second);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &CWebEntryDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(refresh, &QPushButton::clicked, this, &CWebEntryDialog::Refresh);
    connect(m_generate, &QPushButton::clicked, this, &CWebEntryDialog::Generate);
    connect(m_showValues, &QCheckBox::toggled, m_list, &CElementList::SetShowValues);
    // Generate is enabled only while a generator exists and exactly one row, a password row, is
    // selected.
    connect(m_list, &CElementList::SelectionChanged, this,
            [this] { m_generate->setEnabled(m_env.generate && m_list->SelectedPasswordRow() >= 0); });
    // Only the buttons still used are offered.
    m_submit->beforeShow = [this] {
        // Taken as a copy before the refill, which clears the box and its selection.
        const std::string chosen = SelectedSubmit(*m_submit);
        FillSubmitChoices(*m_submit, *IePageFromRows(*m_base, m_list->Rows()), chosen);
    };

    m_list->SetColumnShares(10, 25, 25);
    m_name->setText(Q(data.name));
    m_comment->setText(Q(data.comment));
    m_autoFill->setChecked(data.autoFill);
    m_second->setChecked(data.secondOption);
    FillSubmitChoices(*m_submit, *m_base, m_base->Submit());
    FillWebModes(*m_webMode, data.webMode);
    ShowPage();
}

CWebEntryDialog::~CWebEntryDialog() = default;

// Overwrites the title and address fields and all rows from m_base, so edits to be kept must be in
// m_base first.
void CWebEntryDialog::ShowPage() {
    m_title->setText(Q(m_base->Title()));
    m_address->setText(Q(m_base->Address()));
    m_list->SetRows(IeRowsFromPage(*m_base));
}

void CWebEntryDialog::Generate() {
    const int row = m_list->SelectedPasswordRow();
    if (row < 0 || !m_env.generate) return;
    // A cancelled generator returns nullopt and the row keeps its value.
    if (auto password = m_env.generate()) m_list->SetRowValue(row, *password);
}

void CWebEntryDialog::Refresh() {
    IBrowserAutomation* automation = m_env.automation;
    // Uses the address as typed now, not the one in m_base. Without a browser the handle is 0 and
    // ends in the same message as a failed open.
    const WndHandle window =
        automation ? IEOpenExplorer(*automation, m_address->text().toStdString(), 0, m_env.pageAttempts) : 0;
    if (!window) {
        qk::ui::ShowMessage(this, qk::ids::kMsgNoBrowserWindow, qk::MessageIcon::kStop);
        return;
    }
    // Captures the values edited in the list before ShowPage replaces the rows.
    auto current = IePageFromRows(*m_base, m_list->Rows());
    auto fresh = std::make_unique<CIePageInfo>();
    bool leftOut = false;
    // Reading into a separate page means a failure leaves m_base and the list untouched.
    if (!IEGetPageInfo(*automation, window, fresh.get(), false, &leftOut)) {
        qk::ui::ShowMessage(this, qk::ids::kMsgPageUnreadable, qk::MessageIcon::kStop);
        return;
    }
    if (leftOut) qk::ui::ShowMessage(this, qk::ids::kMsgPagePartlyTaken, qk::MessageIcon::kInformation);
    // Must come before the move, which empties `fresh`, and before ShowPage, which displays the
    // values taken over.
    IeTakeOverValues(*fresh, *current);
    m_base = std::move(fresh);
    ShowPage();
    raise();
    activateWindow();
}

// The name check comes before any write to m_data; a rejected name returns without
// QDialog::accept, so the dialog stays open with nothing stored.
void CWebEntryDialog::accept() {
    const std::string name = m_name->text().toStdString();
    if (m_env.nameUnique && !m_env.nameUnique(name)) {
        qk::ui::ShowMessage(this, qk::ids::kMsgNameNotUnique, qk::MessageIcon::kWarning);
        m_name->setFocus();
        return;
    }
    auto result = IePageFromRows(*m_base, m_list->Rows());
    for (const auto& element : result->Elements()) element->SetUnmatched(0);
    result->SetAddress(m_address->text().toStdString());
    result->SetTitle(m_title->text().toStdString());
    result->SetSubmit(SelectedSubmit(*m_submit));
    // With no mode selected, the caller's previous web mode stays.
    if (m_webMode->currentIndex() >= 0) m_data.webMode = m_webMode->currentData().toInt();
    // Ownership of the finished page passes to the caller, so everything set through `result` has
    // to be done above.
    m_data.page = std::move(result);
    m_data.name = name;
    m_data.comment = m_comment->text().toStdString();
    m_data.autoFill = m_autoFill->isChecked();
    m_data.secondOption = m_second->isChecked();
    QDialog::accept();
}

}  // namespace qk::ie::ui
