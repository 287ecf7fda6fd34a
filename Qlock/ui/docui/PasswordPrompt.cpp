/*
 * Asks for one password in a masked edit and hands it over as a wiping buffer once the caller has
 * run the dialog and seen it accepted.
 */
#include "docui/PasswordPrompt.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "docui/MessageBoxes.h"
#include "docui/ResourceText.h"
#include "rsc/dialog_ids.h"
#include "rsc/dialog_text_ids.h"

namespace qk::ui {

CPasswordPrompt::CPasswordPrompt(QWidget* parent) : QDialog(parent), m_edit(new QLineEdit(this)) {
    setObjectName(QStringLiteral("dialog%1").arg(qk::dlg::kPasswordPrompt));
    setWindowTitle(AppTitle());
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setObjectName(QStringLiteral("password"));
    auto* layout = new QFormLayout(this);
    layout->addRow(new QLabel(Text(qk::ids::kPasswordPromptLabel), this));
    layout->addRow(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
    // As a child of the dialog the timer ends with it; it ticks only while an event loop runs,
    // which exec() provides.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        raise();
        activateWindow();
    });
    timer->start(kRaiseIntervalMs);
    // Changing a window flag hides a visible widget, so this belongs here, before the dialog is
    // first shown.
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

// Moves the text out: a second call finds an empty edit.
qk::SecureBuffer CPasswordPrompt::TakePassword() { return TakeSecret(m_edit); }

}  // namespace qk::ui
