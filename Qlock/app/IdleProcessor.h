#pragma once
// The program's idle processing on Qt's event loop: each time the queue
// runs empty after some activity, passes are run with a counter from 0; from
// pass 4 on the view does one step of its deferred work and a changed
// database gets its login menu rebuilt. Passes go on while work is left.

#include <QObject>
#include <QTimer>
#include <functional>

namespace qk::app {

class CIdleProcessor final : public QObject {
    Q_OBJECT
public:
    // `pass` gets the counter and answers whether it wants another pass.
    explicit CIdleProcessor(std::function<bool(int counter)> pass);
    // Starts watching the main thread's event dispatcher.
    void Start();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AboutToBlock();
    void RunPass();

    std::function<bool(int)> m_pass;
    QTimer m_next;
    int m_counter = 0;
    bool m_quiet = false;  // no pass until something else happened
};

}  // namespace qk::app
