/*
 * Builds the generator's controls and keeps them in step with m_form, which holds the state.
 * ReadControls copies input into the form and ShowForm writes the form back, so enabling and
 * strength follow each change. The check boxes and the method list also pass through the form's
 * rules in between. m_showing marks the time when ShowForm itself changes controls, so that the
 * resulting signals are not taken for input. CheckedRequest reads the controls once more and
 * returns a request only if the form's check passes.
 */
#include "generator/GeneratorControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "docui/MessageBoxes.h"
#include "docui/ResourceText.h"
#include "generator/SpinField.h"
#include "rsc/dialog_text_ids.h"
#include "rsc/string_ids.h"

namespace qk::ui {

namespace {
// The order is that of the list rows, and methodRow in the form is an index into it.
constexpr uint32_t kMethodTexts[] = {ids::kGenMethodCast, ids::kGenMethodAes, ids::kGenMethodSimple};
}

CGeneratorControls::CGeneratorControls(const PwgPars& stored, QWidget* parent) : QWidget(parent), m_form(stored) {
    setObjectName(QStringLiteral("generatorControls"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* classes = new QGroupBox(Text(ids::kGenClassesGroup), this);
    auto* grid = new QGridLayout(classes);
    m_digits = new QCheckBox(Text(ids::kGenDigits), classes);
    m_digits->setObjectName(QStringLiteral("digits"));
    m_letters = new QCheckBox(Text(ids::kGenLetters), classes);
    m_letters->setObjectName(QStringLiteral("letters"));
    m_symbols = new QCheckBox(Text(ids::kGenSymbols), classes);
    m_symbols->setObjectName(QStringLiteral("symbols"));
    m_symbolText = new QLineEdit(classes);
    m_symbolText->setObjectName(QStringLiteral("symbolText"));
    m_symbolText->setMaxLength(static_cast<int>(PwgPars::kMaxSymbolChars));
    m_symbolText->setAccessibleName(Text(ids::kGenSymbolText));
    grid->addWidget(m_digits, 0, 0, 1, 2);
    grid->addWidget(m_letters, 1, 0, 1, 2);
    auto* caseRow = new QHBoxLayout;
    caseRow->setContentsMargins(24, 0, 0, 0);
    m_caseGroup = new QButtonGroup(this);
    const uint32_t caseTexts[] = {ids::kGenUpperCase, ids::kGenLowerCase, ids::kGenBothCases};
    const char* caseNames[] = {"upperCase", "lowerCase", "bothCases"};
    for (int i = 0; i < 3; ++i) {
        m_cases[i] = new QRadioButton(Text(caseTexts[i]), classes);
        m_cases[i]->setObjectName(QLatin1String(caseNames[i]));
        // The button id is the letterCase value: 0 upper, 1 lower, 2 both. ReadControls and
        // ShowForm rely on this, so the texts, the names and the ids must keep the same order.
        m_caseGroup->addButton(m_cases[i], i);
        caseRow->addWidget(m_cases[i]);
    }
    caseRow->addStretch(1);
    grid->addLayout(caseRow, 2, 0, 1, 2);
    grid->addWidget(m_symbols, 3, 0);
    grid->addWidget(m_symbolText, 3, 1);
    layout->addWidget(classes);

    auto* form = new QFormLayout;
    m_length = new CSpinField(kGeneratorMinLength, kGeneratorMaxLength, this);
    m_length->setObjectName(QStringLiteral("length"));
    // An "&" in the label marks its shortcut key and does not belong in the spoken name: "&Length"
    // would become "Length".
    m_length->Edit()->setAccessibleName(Text(ids::kGenLength).remove(QLatin1Char('&')));
    form->addRow(Text(ids::kGenLength), m_length);
    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("method"));
    for (uint32_t id : kMethodTexts) m_method->addItem(Text(id));
    m_method->setAccessibleName(Text(ids::kGenMethod).remove(QLatin1Char('&')));
    form->addRow(Text(ids::kGenMethod), m_method);
    m_strength = new QLabel(this);
    m_strength->setObjectName(QStringLiteral("strength"));
    form->addRow(Text(ids::kGenStrengthLabel), m_strength);
    layout->addLayout(form);

    // Filled before the signals are connected, so the stored values do not come back as input.
    ShowForm();
    // toggled, like currentIndexChanged below, also fires for changes made by code, hence the
    // m_showing test in OnRuleInput.
    for (QCheckBox* box : {m_digits, m_symbols, m_letters})
        connect(box, &QCheckBox::toggled, this, &CGeneratorControls::OnRuleInput);
    connect(m_method, &QComboBox::currentIndexChanged, this, &CGeneratorControls::OnRuleInput);
    connect(m_caseGroup, &QButtonGroup::idToggled, this, [this] {
        // ShowForm sets the buttons one after another; reading them midway would put a
        // half-written state into the form.
        if (!m_showing) {
            ReadControls();
            ShowForm();
        }
    });
    // textEdited comes only from the user's typing, not from setText, so no m_showing test is
    // needed. The form is read and shown without applying the rules.
    connect(m_symbolText, &QLineEdit::textEdited, this, [this] {
        ReadControls();
        ShowForm();
    });
    connect(m_length, &CSpinField::TextEdited, this, [this] {
        ReadControls();
        ShowForm();
    });
}

void CGeneratorControls::ReadControls() {
    m_form.digits = m_digits->isChecked();
    m_form.symbols = m_symbols->isChecked();
    m_form.letters = m_letters->isChecked();
    // checkedId() is -1 while no button of the group is checked.
    m_form.letterCase = m_caseGroup->checkedId() >= 0 ? m_caseGroup->checkedId() : kNoCase;
    m_form.symbolText = m_symbolText->text().toStdString();
    m_form.lengthText = m_length->Text().toStdString();
    m_form.methodRow = m_method->currentIndex();
}

void CGeneratorControls::ShowForm() {
    m_showing = true;
    m_digits->setChecked(m_form.digits);
    m_symbols->setChecked(m_form.symbols);
    m_letters->setChecked(m_form.letters);
    // "No case chosen" needs a group that lets every button be off.
    m_caseGroup->setExclusive(false);
    for (int i = 0; i < 3; ++i) {
        // A letterCase of 1 checks only the second button; a value outside 0 to 2 leaves all three
        // off.
        m_cases[i]->setChecked(m_form.letterCase == i);
        m_cases[i]->setEnabled(m_form.CaseEnabled());
    }
    // Exclusive again, so that the user's next click replaces the choice instead of adding to it.
    m_caseGroup->setExclusive(true);
    // Set only when different, since setText moves the cursor to the end and would disturb typing
    // in the middle of the text.
    if (m_symbolText->text().toStdString() != m_form.symbolText)
        m_symbolText->setText(QString::fromStdString(m_form.symbolText));
    m_symbolText->setEnabled(m_form.SymbolTextEnabled());
    if (m_length->Text().toStdString() != m_form.lengthText)
        m_length->SetText(QString::fromStdString(m_form.lengthText));
    if (m_method->currentIndex() != m_form.methodRow) m_method->setCurrentIndex(m_form.methodRow);
    const double bits = m_form.StrengthBits();
    // Rounded to whole bits, so 59.6 shows as 60; zero or less shows a dash.
    m_strength->setText(bits > 0 ? FormatText(ids::kGenStrengthBits, QString::number(std::lround(bits)))
                                 : QStringLiteral("-"));
    m_showing = false;
}

void CGeneratorControls::OnRuleInput() {
    if (m_showing) return;
    // The order matters: the rules work on the form, so it needs the new control state first, and
    // ShowForm then displays whatever the rules have changed.
    ReadControls();
    m_form.ApplyRules();
    ShowForm();
}

std::optional<GeneratorRequest> CGeneratorControls::CheckedRequest(QWidget* messageParent) {
    // This also brings m_form up to date, from which Parameters() answers, so callers take the
    // parameters after this call.
    ReadControls();
    const GeneratorCheck check = m_form.Check();
    // Zero means that the check passed; any other value is the number of the message to show.
    if (check.message) {
        ShowMessage(messageParent, check.message, MessageIcon::kStop);
        return std::nullopt;
    }
    return check.request;
}

}  // namespace qk::ui
