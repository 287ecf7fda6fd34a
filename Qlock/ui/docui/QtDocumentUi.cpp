/*
 * Answers the document's requests for user input with Qt dialogs. The modal ones live on the stack
 * for one call, and a password or file answer is written back only after acceptance. The progress
 * window is different: it is returned as an object that the caller owns. m_parent is a QPointer,
 * so a main window that has been deleted counts as no parent.
 */
#include "docui/QtDocumentUi.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>

#include "docui/MessageBoxes.h"
#include "docui/NewPasswordDialogQt.h"
#include "docui/PasswordPrompt.h"
#include "docui/ProgressWindow.h"
#include "docui/ResourceText.h"
#include "rsc/dialog_ids.h"
#include "rsc/dialog_text_ids.h"

namespace qk::ui {
namespace {

// QFileDialog reads the patterns from the brackets, so a text without any gets them: "Databases"
// with "*.pwd" becomes "Databases (*.pwd)".
QString FilterText(uint32_t textId, const std::string& pattern) {
    QString text = Text(textId);
    // The texts may already name their pattern, as "Databases (*.pwd)".
    if (!text.contains(QLatin1Char('('))) text += QStringLiteral(" (%1)").arg(QString::fromStdString(pattern));
    return text;
}

}  // namespace

bool CQtDocumentUi::PromptPassword(qk::SecureBuffer& password) {
    CPasswordPrompt prompt(m_parent);
    // On Cancel the caller's password keeps its former content.
    if (prompt.exec() != QDialog::Accepted) return false;
    password = prompt.TakePassword();
    return true;
}

// The ui:: prefix is needed here and below: inside the class the plain name finds the member, not
// the free function.
bool CQtDocumentUi::AskYesNo(uint32_t messageId) { return ui::AskYesNo(m_parent, messageId, MessageIcon::kQuestion); }

void CQtDocumentUi::ShowMessage(uint32_t messageId, MessageIcon icon, const std::string& text) {
    ui::ShowMessage(m_parent, messageId, icon, QString::fromStdString(text));
}

YesNoCancel CQtDocumentUi::AskYesNoCancel(uint32_t messageId) {
    return ui::AskYesNoCancel(m_parent, messageId, MessageIcon::kWarning);
}

bool CQtDocumentUi::RunFileDialog(const CFileDialogRequest& request, CFileDialogAnswer& answer) {
    QFileDialog dialog(m_parent, Text(request.titleId));
    dialog.setObjectName(request.mode == CFileDialogRequest::Mode::kOpen ? QStringLiteral("openFileDialog")
                                                                         : QStringLiteral("saveFileDialog"));
    // The extra check box needs Qt's own dialog, and tests drive it the same way.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    if (request.mode == CFileDialogRequest::Mode::kSave) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Opening takes a single file that exists, whereas saving takes any name, existing or not.
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    QStringList filters;
    for (const auto& [textId, pattern] : request.filters) filters << FilterText(textId, pattern);
    dialog.setNameFilters(filters);
    QString ext = QString::fromStdString(request.defaultExtension);
    // Qt wants the bare suffix: "*.PWD" loses its "*." and is lowered to "pwd", and ".pwd" ends up
    // the same. Qt adds it to a typed name that has no suffix.
    ext.remove(QStringLiteral("*.")).remove(QLatin1Char('.'));
    dialog.setDefaultSuffix(ext.toLower());
    if (!request.initialName.empty()) dialog.selectFile(QString::fromStdString(request.initialName.substr(0, 259)));
    // Stays null when the box is not requested, and openByDefault in the answer is then false.
    QCheckBox* openByDefault = nullptr;
    if (request.showOpenByDefault) {
        openByDefault = new QCheckBox(Text(qk::ids::kOpenDialogOpenByDefault), &dialog);
        openByDefault->setObjectName(QStringLiteral("control%1").arg(qk::ctl::kOpenByDefault));
        openByDefault->setChecked(request.openByDefaultChecked);
        // rowCount() is the first free row, so the box goes below the dialog's own controls and
        // spans all columns.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(openByDefault, grid->rowCount(), 0, 1, grid->columnCount());
    }
    // On Cancel the answer is left as the caller passed it.
    if (dialog.exec() != QDialog::Accepted) return false;
    QStringList files = dialog.selectedFiles();
    answer.path = files.isEmpty() ? std::string() : files.front().toStdString();
    answer.openByDefault = openByDefault && openByDefault->isChecked();
    return true;
}

bool CQtDocumentUi::RunNewPasswordDialog(CNewPasswordDialog& logic) {
    // Only acceptance is reported here; the passwords have already gone to the logic inside the
    // dialog's accept().
    CNewPasswordDialogQt dialog(logic, m_parent);
    return dialog.exec() == QDialog::Accepted;
}

bool CQtDocumentUi::ConfirmDestroy() {
    // The dialog number takes the place of a message number: it gives the box its object name,
    // while the question comes from a string of its own.
    return ui::AskYesNo(m_parent, qk::dlg::kDestroyConfirm, MessageIcon::kWarning, Text(qk::ids::kDestroyQuestion));
}

std::unique_ptr<IProgressWindow> CQtDocumentUi::OpenProgressWindow() {
    return std::make_unique<CProgressWindow>(m_parent);
}

}  // namespace qk::ui
