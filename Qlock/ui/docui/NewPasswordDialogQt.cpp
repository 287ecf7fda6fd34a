/*
 * Shows two masked edits and a keep-current check box and hands what is entered to the logic
 * object, which decides. Toggling the box tells the logic first and then sets the edits by its
 * answer. OK goes through accept(), which closes the dialog only if the logic agrees; Cancel
 * closes it without asking. The logic is held by reference and must outlive the dialog.
 */
#include "docui/NewPasswordDialogQt.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include "docui/MessageBoxes.h"
#include "docui/ResourceText.h"
#include "document/NewPasswordDialog.h"
#include "rsc/dialog_ids.h"
#include "rsc/dialog_text_ids.h"

namespace qk::ui {

CNewPasswordDialogQt::CNewPasswordDialogQt(CNewPasswordDialog& logic, QWidget* parent)
    : QDialog(parent),
      m_logic(logic),
      m_keep(new QCheckBox(Text(qk::ids::kNewPwdKeepCurrent), this)),
      m_password(new QLineEdit(this)),
      m_confirm(new QLineEdit(this)) {
    setObjectName(QStringLiteral("dialog%1").arg(qk::dlg::kNewPassword));
    setWindowTitle(AppTitle());
    m_keep->setObjectName(QStringLiteral("control%1").arg(qk::ctl::kKeepCurrentPassword));
    m_password->setObjectName(QStringLiteral("control%1").arg(qk::ctl::kNewPasswordEdit));
    m_confirm->setObjectName(QStringLiteral("control%1").arg(qk::ctl::kConfirmPasswordEdit));
    m_password->setEchoMode(QLineEdit::Password);
    m_confirm->setEchoMode(QLineEdit::Password);
    m_keep->setEnabled(logic.KeepBoxEnabled());
    auto* layout = new QFormLayout(this);
    layout->addRow(m_keep);
    layout->addRow(Text(qk::ids::kNewPwdPassword), m_password);
    layout->addRow(Text(qk::ids::kNewPwdConfirm), m_confirm);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // QDialog::accept is virtual, so OK reaches the override below and not the base version.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
    connect(m_keep, &QCheckBox::toggled, this, [this](bool on) {
        m_logic.SetKeepCurrent(on);
        // Asked after SetKeepCurrent, so that the answer fits the new state of the box.
        bool edits = m_logic.EditsEnabled();
        if (!edits) {
            // Edits that are switched off are emptied, so accept() then passes on two empty texts.
            m_password->clear();
            m_confirm->clear();
        }
        m_password->setEnabled(edits);
        m_confirm->setEnabled(edits);
    });
}

void CNewPasswordDialogQt::accept() {
    // TakeSecret empties the edits, so both are blank afterwards whether or not the logic accepts.
    qk::SecureBuffer password = TakeSecret(m_password);
    qk::SecureBuffer confirmation = TakeSecret(m_confirm);
    if (m_logic.Accept(password, confirmation)) {
        QDialog::accept();
        return;
    }
    // The logic has shown why; the user types both again.
    m_password->setFocus();
}

}  // namespace qk::ui
