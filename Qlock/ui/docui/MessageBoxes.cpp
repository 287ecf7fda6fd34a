/*
 * Builds modal message boxes and moves secrets between line edits and wiping buffers. The public
 * message and question functions differ in their buttons and in how they read the answer; RunBox
 * does the common work and returns what exec() gives. TakeSecret and PutSecret are independent of
 * the boxes, and nothing here keeps state between calls.
 */
#include "docui/MessageBoxes.h"

#include <QLineEdit>
#include <QMessageBox>

#include "docui/ResourceText.h"

namespace qk::ui {
namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::kStop:
        return QMessageBox::Critical;
    case MessageIcon::kExclamation:
    case MessageIcon::kWarning:
        return QMessageBox::Warning;
    case MessageIcon::kQuestion:
        return QMessageBox::Question;
    case MessageIcon::kInformation:
        return QMessageBox::Information;
    }
    // Reached only by a value that is none of the enumerators above, which then gets no icon.
    return QMessageBox::NoIcon;
}

int RunBox(QWidget* parent, uint32_t messageId, MessageIcon icon, const QString& text,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    // A non-empty text wins over the string of messageId; the number then serves only to name the
    // box.
    QMessageBox box(BoxIcon(icon), AppTitle(), text.isEmpty() ? Text(messageId) : text, buttons, parent);
    box.setObjectName(QStringLiteral("message%1").arg(messageId));
    box.setDefaultButton(defaultButton);
    return box.exec();
}

}  // namespace

void ShowMessage(QWidget* parent, uint32_t messageId, MessageIcon icon, const QString& text) {
    RunBox(parent, messageId, icon, text, QMessageBox::Ok, QMessageBox::Ok);
}

// Yes is the default button, so Enter confirms; Esc counts as No, since the box has no Cancel.
bool AskYesNo(QWidget* parent, uint32_t messageId, MessageIcon icon, const QString& text) {
    return RunBox(parent, messageId, icon, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

YesNoCancel AskYesNoCancel(QWidget* parent, uint32_t messageId, MessageIcon icon, const QString& text) {
    int answer = RunBox(parent, messageId, icon, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                        QMessageBox::Yes);
    // Whatever is neither Yes nor No ends as Cancel, which includes Esc and closing the box.
    return answer == QMessageBox::Yes  ? YesNoCancel::kYes
           : answer == QMessageBox::No ? YesNoCancel::kNo
                                       : YesNoCancel::kCancel;
}

qk::SecureBuffer TakeSecret(QLineEdit* field) {
    QByteArray bytes = field->text().toUtf8();
    qk::SecureBuffer secret(bytes.constData(), size_t(bytes.size()));
    // Wiping has to wait until the buffer has been built from these bytes.
    qk::SecureWipe(bytes.data(), size_t(bytes.size()));
    field->clear();
    return secret;
}

void PutSecret(QLineEdit* field, const qk::SecureBuffer& secret) {
    field->setText(QString::fromUtf8(secret.c_str(), qsizetype(secret.size())));
}

}  // namespace qk::ui
