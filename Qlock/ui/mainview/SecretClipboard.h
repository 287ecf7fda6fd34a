#pragma once
// A password on the system clipboard: offered with the hint clipboard
// managers read as "do not keep" (x-kde-passwordManagerHint: secret), and
// taken off again after a number of seconds and when the program ends, but
// only while the clipboard still holds what we put there: a text the user
// copied since is never touched.

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QString;

namespace qk::ui {

class CSecretClipboard : public QObject {
public:
    CSecretClipboard();
    ~CSecretClipboard() override;

    // Puts `secret` on the clipboard; clears it after clearSeconds (0: only at exit).
    void Put(const QString& secret, uint32_t clearSeconds);
    // Clears the clipboard if it still holds our text.
    void ClearIfOurs();

private:
    QTimer m_timer;
    QByteArray m_digest;  // of our text; the text itself is not kept
};

}  // namespace qk::ui
