#pragma once
// Message boxes of the program: the text of a message number (or a text
// already formatted), an icon, and the buttons. Each box's object name is
// "message<number>" so that it can be found while it is open.

#include <QString>
#include <cstdint>

#include "common/secure_buffer.h"
#include "document/DocumentUi.h"

class QLineEdit;
class QWidget;

namespace qk::ui {

void ShowMessage(QWidget* parent, uint32_t messageId, MessageIcon icon, const QString& text = {});
bool AskYesNo(QWidget* parent, uint32_t messageId, MessageIcon icon, const QString& text = {});
YesNoCancel AskYesNoCancel(QWidget* parent, uint32_t messageId, MessageIcon icon, const QString& text = {});

// The text of a masked field as a wiping buffer; the field is emptied.
qk::SecureBuffer TakeSecret(QLineEdit* field);
// Puts a secret into a field (the field's own copy is the only other one).
void PutSecret(QLineEdit* field, const qk::SecureBuffer& secret);

}  // namespace qk::ui
