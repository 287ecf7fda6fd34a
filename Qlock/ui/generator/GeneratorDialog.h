#pragma once
// The password generator dialog: the generator's controls, OK and Cancel. On
// OK it checks the controls, generates, shows the short progress window
// (175), remembers the parameters in the options ("PwgPars" saved alone) and
// hands the password to its opener.

#include <QDialog>

#include "common/secure_buffer.h"

namespace qk {
class COptions;
}

namespace qk::ui {

class CGeneratorControls;

class CGeneratorDialog final : public QDialog {
    Q_OBJECT
public:
    CGeneratorDialog(COptions& options, QWidget* parent = nullptr);
    void accept() override;
    // The generated password; empty until the dialog was confirmed.
    SecureBuffer TakePassword() { return std::move(m_password); }

private:
    COptions& m_options;
    CGeneratorControls* m_controls;
    SecureBuffer m_password;
};

// Runs the dialog; true and the password in `password` on OK.
bool RunGeneratorDialog(QWidget* parent, COptions& options, SecureBuffer& password);

// Runs the progress window of the generator: 20, 30, 50, 80 and 100 percent,
// 100 ms before each step and after the last.
void RunGeneratorProgress(QWidget* parent);

}  // namespace qk::ui
