#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C, a closed
// terminal) turned into a Qt signal on the user-interface thread, so that
// the program ends through its normal exit instead of dying where it stood.
// The handler only writes a byte into a pipe; a socket notifier reads it.

#include <QObject>

class QSocketNotifier;

namespace qk::app {

class CTerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit CTerminationSignals(QObject* parent = nullptr);
    // Puts the default actions back.
    ~CTerminationSignals() override;

signals:
    void Received(int signal);

private:
    void Drain();

    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace qk::app
