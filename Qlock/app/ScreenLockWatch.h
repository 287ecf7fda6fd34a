#pragma once
// Tells when the user's screen locks: logind's Lock signal for this program's
// session (system bus) and the freedesktop screen saver's ActiveChanged(true)
// (session bus). Either one is enough; a desktop without them simply never
// reports a lock.

#include <QObject>
#include <QString>

namespace qk::app {

class CScreenLockWatch final : public QObject {
    Q_OBJECT
public:
    explicit CScreenLockWatch(QObject* parent = nullptr);

signals:
    void Locked();

private slots:
    void OnScreenSaverActive(bool active);
    void OnSessionLock();
};

}  // namespace qk::app
