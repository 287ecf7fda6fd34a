#pragma once
// The password prompt (dialog 168): one masked edit. While it is open it
// brings itself to the front every 200 ms, so that it is not lost behind
// other windows when it appears at start-up or from the tray.

#include <QDialog>

#include "common/secure_buffer.h"

class QLineEdit;

namespace qk::ui {

class CPasswordPrompt final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRaiseIntervalMs = 200;

    explicit CPasswordPrompt(QWidget* parent = nullptr);
    // The text entered; the edit is emptied.
    qk::SecureBuffer TakePassword();
    QLineEdit* Edit() const { return m_edit; }

private:
    QLineEdit* m_edit;
};

}  // namespace qk::ui
