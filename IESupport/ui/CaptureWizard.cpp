/*
 * Runs the capture wizard and supplies its choice, finish and simple-entry pages. The pages share
 * one context, which refers to the opener's data and environment; each fills its controls from the
 * data on show and writes back on Next or Finish. The start choice leads either to the simple
 * entry, which ends the wizard, or through a source page and the element list to the finish page.
 * Each Successor names the next page code and MakeCapturePage turns a code into a page. Because
 * the pages write into the opener's data on the way, the data counts as a result only when
 * RunCaptureWizard returns true.
 */
#include "CaptureWizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "CapturePages.h"
#include "WebEntryDialog.h"
#include "docui/MessageBoxes.h"
#include "docui/ResourceText.h"
#include "pagedesc/SimplePage.h"
#include "rsc/dialog_text_ids.h"
#include "rsc/string_ids.h"

namespace qk::ie::ui {

using qk::ui::CNewPSWiz;
using qk::ui::Text;

namespace {

// Side pictures of every page but the element list.
constexpr uint32_t kLargePicture = 181;
constexpr uint32_t kSmallPicture = 221;

QString Plain(uint32_t id) { return Text(id).remove(QLatin1Char('&')).remove(QLatin1Char(':')); }

// The parent owns the field. The label id should be the one used for the field's form row, so that
// the accessible name matches the visible label.
QLineEdit* Field(QWidget* parent, const char* object, uint32_t label) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(object));
    edit->setAccessibleName(Plain(label));
    return edit;
}

QLabel* Help(QWidget* parent, uint32_t id) {
    auto* label = new QLabel(Text(id), parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// Without a check function every name passes. Both OnFinish methods call this before they write
// anything, so a refused name leaves the wizard data as it was; the focus goes to the name for
// correction.
bool CheckNameUnique(QWidget* page, CCaptureWizardData& data, QLineEdit* name) {
    if (!data.nameUnique || data.nameUnique(name->text().toStdString())) return true;
    qk::ui::ShowMessage(page, qk::ids::kMsgNameNotUnique, qk::MessageIcon::kWarning);
    name->setFocus();
    return false;
}

// --- 252 and 257 -------------------------------------------------------------

CChoicePage::CChoicePage(int code, CCaptureContext& c)
    : CWizardPage(code, kLargePicture, kSmallPicture), m_c(c), m_group(new QButtonGroup(this)) {
    const bool start = code == 252;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Help(this, start ? qk::ids::kExpStartQuestion : qk::ids::kExpSourceQuestion));
    const uint32_t texts[2] = {start ? qk::ids::kExpStartCapture : qk::ids::kExpSourcePoint,
                               start ? qk::ids::kExpStartSimple : qk::ids::kExpSourceOpen};
    // The button ids are the positions 0 and 1. OnShow, OnNext and Successor rely on this, and on
    // 257 the id is stored as the data's source.
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(Text(texts[i]), this);
        radio->setObjectName(QStringLiteral("choice%1").arg(i));
        m_group->addButton(radio, i);
        layout->addWidget(radio);
    }
    layout->addStretch();
}

void CChoicePage::OnShow() {
    const bool start = Code() == 252;
    // 252 is the first page, so it has no Back.
    Sheet()->SetButtons(start ? CNewPSWiz::kNext : CNewPSWiz::kBack | CNewPSWiz::kNext);
    // The user's own choice stays when the page is shown again.
    if (m_shown) return;
    m_shown = true;
    // The stored source is used directly as a button id and must be 0 or 1, since the group
    // returns null for an id it does not have.
    int choice = m_c.data.source;
    // The simple entry is preselected only when an existing entry is edited and its page is a
    // simple page; a new entry starts with capture.
    if (start) choice = m_c.data.editing && IeIsSimplePage(m_c.data.captured.get(), m_c.data.webMode) ? 1 : 0;
    m_group->button(choice)->setChecked(true);
}

bool CChoicePage::OnNext() {
    // The group reports -1 when nothing is checked; that counts as the first choice, as it does in
    // Successor.
    const int choice = std::max(m_group->checkedId(), 0);
    if (Code() == 252)
        m_c.data.simpleChosen = choice == 1;
    else
        m_c.data.source = choice;
    return true;
}

// Reads the buttons and not the data, so the answer does not depend on OnNext having run. With the
// second button checked, 252 leads to 258 and 257 leads to 256.
int CChoicePage::Successor() const {
    const bool second = m_group->checkedId() == 1;
    if (Code() == 252) return second ? 258 : 257;
    return second ? 256 : 253;
}

// --- 255 ---------------------------------------------------------------------

CFinishPage::CFinishPage(CCaptureContext& c) : CWizardPage(255, kLargePicture, kSmallPicture), m_c(c) {
    m_webMode = new QComboBox(this);
    m_webMode->setObjectName(QStringLiteral("webMode"));
    m_webMode->setAccessibleName(Plain(qk::ids::kWebEntryWebMode));
    m_autoFill = new QCheckBox(Text(qk::ids::kWebEntryAutoFill), this);
    m_autoFill->setObjectName(QStringLiteral("autoFill"));
    m_comment = Field(this, "comment", qk::ids::kWebEntryComment);
    m_second = new QCheckBox(Text(qk::ids::kWebEntryAskLogin), this);
    m_second->setObjectName(QStringLiteral("askLogin"));
    m_name = Field(this, "name", qk::ids::kWebEntryName);
    auto* form = new QFormLayout;
    form->addRow(Text(qk::ids::kWebEntryName), m_name);
    form->addRow(Text(qk::ids::kWebEntryComment), m_comment);
    form->addRow(Text(qk::ids::kWebEntryWebMode), m_webMode);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Help(this, qk::ids::kExpFinishHelp));
    layout->addLayout(form);
    layout->addWidget(m_autoFill);
    layout->addWidget(m_second);
    layout->addStretch();
}

// The controls are filled from the data on every show, and only OnFinish writes them back.
void CFinishPage::OnShow() {
    Sheet()->SetButtons(CNewPSWiz::kBack | CNewPSWiz::kFinish);
    m_name->setText(QString::fromStdString(m_c.data.name));
    m_comment->setText(QString::fromStdString(m_c.data.comment));
    m_autoFill->setChecked(m_c.data.autoFill);
    m_second->setChecked(m_c.data.secondOption);
    FillWebModes(*m_webMode, m_c.data.webMode);
}

bool CFinishPage::OnFinish() {
    if (!CheckNameUnique(this, m_c.data, m_name)) return false;
    // With no current item, the web mode in the data stays. The mode is the item's stored number,
    // not its position in the box.
    if (m_webMode->currentIndex() >= 0) m_c.data.webMode = m_webMode->currentData().toInt();
    m_c.data.autoFill = m_autoFill->isChecked();
    m_c.data.secondOption = m_second->isChecked();
    m_c.data.comment = m_comment->text().toStdString();
    m_c.data.name = m_name->text().toStdString();
    return true;
}

// --- 258 ---------------------------------------------------------------------

CSimplePage::CSimplePage(CCaptureContext& c) : CWizardPage(258, kLargePicture, kSmallPicture), m_c(c) {
    m_user = Field(this, "userName", qk::ids::kExpSimpleUser);
    m_password = Field(this, "password", qk::ids::kExpSimplePassword);
    m_password->setEchoMode(QLineEdit::Password);
    auto* show = new QCheckBox(Text(qk::ids::kExpSimpleShow), this);
    show->setObjectName(QStringLiteral("showPassword"));
    auto* generate = new QPushButton(Text(qk::ids::kWebEntryGenerate), this);
    generate->setObjectName(QStringLiteral("generate"));
    generate->setAutoDefault(false);
    // The click handler calls the generator without a test, and an empty std::function would
    // throw; disabling the button keeps that call from happening.
    generate->setEnabled(bool(c.env.generate));
    m_comment = Field(this, "comment", qk::ids::kWebEntryComment);
    m_name = Field(this, "name", qk::ids::kWebEntryName);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(m_password, 1);
    passwordRow->addWidget(generate);
    auto* form = new QFormLayout;
    form->addRow(Text(qk::ids::kExpSimpleUser), m_user);
    form->addRow(Text(qk::ids::kExpSimplePassword), passwordRow);
    form->addRow(QString(), show);
    form->addRow(Text(qk::ids::kWebEntryComment), m_comment);
    form->addRow(Text(qk::ids::kWebEntryName), m_name);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Help(this, qk::ids::kExpSimpleHelp));
    layout->addLayout(form);
    layout->addStretch();
    // Only the display changes; the text in the field stays the same.
    connect(show, &QCheckBox::toggled, this,
            [this](bool on) { m_password->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    connect(generate, &QPushButton::clicked, this, [this] {
        if (auto password = m_c.env.generate()) qk::ui::PutSecret(m_password, *password);
    });
}

void CSimplePage::OnShow() {
    Sheet()->SetButtons(CNewPSWiz::kBack | CNewPSWiz::kFinish);
    m_name->setText(QString::fromStdString(m_c.data.name));
    m_comment->setText(QString::fromStdString(m_c.data.comment));
    qk::SecureBuffer user, password;
    // Filled in only when the captured page is a simple page; otherwise the two fields keep what
    // they hold.
    if (IeSimplePageValues(m_c.data.captured.get(), m_c.data.webMode, user, password)) {
        qk::ui::PutSecret(m_user, user);
        qk::ui::PutSecret(m_password, password);
    }
}

// The name is checked before the secrets are taken from their fields. Mode, flags and result are
// then set together to describe a simple page.
bool CSimplePage::OnFinish() {
    if (!CheckNameUnique(this, m_c.data, m_name)) return false;
    // This page has no controls for these two options, so values left from an edited entry are
    // cleared.
    m_c.data.autoFill = m_c.data.secondOption = false;
    m_c.data.simpleChosen = true;
    m_c.data.webMode = kSimplePageWebMode;
    m_c.data.comment = m_comment->text().toStdString();
    m_c.data.name = m_name->text().toStdString();
    // Kept in a named buffer because the call below receives only a view of it.
    const qk::SecureBuffer user = qk::ui::TakeSecret(m_user);
    const qk::SecureBuffer password = qk::ui::TakeSecret(m_password);
    m_c.data.result = IeMakeSimplePage(user.view(), password);
    return true;
}

// --- the sheet ---------------------------------------------------------------

std::unique_ptr<qk::ui::CWizardPage> MakeCapturePage(int code, CCaptureContext& context) {
    // The codes have to agree with those the Successor methods return. Every code not listed, 258
    // among them, gives the simple page.
    switch (code) {
    case 252:
    case 257:
        return std::make_unique<CChoicePage>(code, context);
    case 253:
    case 256:
        return std::make_unique<CSourcePage>(code, context);
    case 254:
        return std::make_unique<CElementPage>(context);
    case 255:
        return std::make_unique<CFinishPage>(context);
    default:
        return std::make_unique<CSimplePage>(context);
    }
}

bool RunCaptureWizard(CCaptureWizardData& data, const CCaptureWizardEnv& env, QWidget* parent) {
    // The pages hold references to this context, and the source page's destructor still uses it.
    // Declared before the sheet, it is destroyed after it.
    CCaptureContext context{data, env};
    CNewPSWiz sheet(
        Text(qk::ids::kExpWizCaption), 252, [&context](int code) { return MakeCapturePage(code, context); },
        env.resources, parent);
    sheet.setObjectName(QStringLiteral("captureWizard"));
    sheet.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // Connected before the sheet is shown, so that finishing always ends the loop below.
    QObject::connect(&sheet, &QDialog::finished, &loop, &QEventLoop::quit);
    // The opener's QPointer becomes null by itself when the sheet is destroyed on return.
    if (env.running) *env.running = &sheet;
    sheet.show();
    loop.exec();
    return sheet.result() == QDialog::Accepted;
}

}  // namespace qk::ie::ui
