#pragma once
// The new-password dialog (169) bound to its logic (document/NewPasswordDialog.h):
// check box 1007 keeps the current password, masked edits 1062 and 1063
// take the new password and its confirmation.

#include <QDialog>

namespace qk {
class CNewPasswordDialog;
}  // namespace qk
class QCheckBox;
class QLineEdit;

namespace qk::ui {

class CNewPasswordDialogQt final : public QDialog {
    Q_OBJECT
public:
    CNewPasswordDialogQt(CNewPasswordDialog& logic, QWidget* parent = nullptr);

    void accept() override;

private:
    CNewPasswordDialog& m_logic;
    QCheckBox* m_keep;
    QLineEdit* m_password;
    QLineEdit* m_confirm;
};

}  // namespace qk::ui
