#pragma once
// The frame's small dialogs: password to clipboard (269), about the maker
// (217), and the About box (100, also the splash screen).

#include <QDialog>
#include <functional>

#include "common/secure_buffer.h"

class QLineEdit;

namespace qk::app {

// Dialog 269: a password field (1127), a show-password box (1117) and a
// button that opens the password generator, whose result replaces the field.
class CPasswordToClipboardDialog final : public QDialog {
    Q_OBJECT
public:
    using Generator = std::function<bool(QWidget* parent, SecureBuffer& password)>;
    CPasswordToClipboardDialog(QWidget* parent, Generator generator);
    ~CPasswordToClipboardDialog() override;
    // The text typed, in a wiping buffer; the field is emptied.
    SecureBuffer TakePassword();

private:
    QLineEdit* m_password;
};

// Dialog 217: the maker's texts and a button that opens the address of string 1853.
void ShowAboutMakerDialog(QWidget* parent);

// Dialog 100. As a splash screen it closes itself after `closeAfterMs` (0: a normal modal box).
void ShowAboutBox(QWidget* parent, const char* revisionText, int closeAfterMs);

// Opens the address held in string `stringId` with the system's "open" action.
void OpenStringAddress(uint32_t stringId);

}  // namespace qk::app
