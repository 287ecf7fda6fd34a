#pragma once
// The password generator's controls on one widget, kept by the rules of
// CGeneratorForm: the three class boxes, the letter case, the symbol text,
// the length, the method list and the strength of what they ask for. The
// generator dialog shows it; the record wizard's generator page does too.

#include <QWidget>
#include <optional>

#include "generator/GeneratorForm.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace qk::ui {

class CSpinField;

class CGeneratorControls final : public QWidget {
    Q_OBJECT
public:
    CGeneratorControls(const PwgPars& stored, QWidget* parent = nullptr);

    // The request when the controls pass the checks; otherwise shows message
    // 1200 or 3429 (stop icon) over `messageParent` and answers nullopt.
    std::optional<GeneratorRequest> CheckedRequest(QWidget* messageParent);
    // The parameters to remember after a confirmation.
    PwgPars Parameters() const { return m_form.Parameters(); }
    const CGeneratorForm& Form() const { return m_form; }

private:
    void ReadControls();
    void ShowForm();
    void OnRuleInput();

    CGeneratorForm m_form;
    bool m_showing = false;
    QCheckBox* m_digits;
    QCheckBox* m_symbols;
    QCheckBox* m_letters;
    QRadioButton* m_cases[3];
    QButtonGroup* m_caseGroup;
    QLineEdit* m_symbolText;
    CSpinField* m_length;
    QComboBox* m_method;
    QLabel* m_strength;
};

}  // namespace qk::ui
