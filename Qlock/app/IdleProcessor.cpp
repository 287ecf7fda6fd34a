/*
 * Runs a callback in numbered passes whenever the event loop is about to sleep. AboutToBlock arms
 * a zero timer, RunPass calls the callback, and the filter ends the quiet state when other events
 * arrive.
 */
#include "app/IdleProcessor.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

namespace qk::app {

namespace {
constexpr int kFirstWorkPass = 4;
}

CIdleProcessor::CIdleProcessor(std::function<bool(int)> pass) : m_pass(std::move(pass)) {
    m_next.setSingleShot(true);
    m_next.setInterval(0);
    connect(&m_next, &QTimer::timeout, this, &CIdleProcessor::RunPass);
}

void CIdleProcessor::Start() {
    QCoreApplication::instance()->installEventFilter(this);
    connect(QThread::currentThread()->eventDispatcher(), &QAbstractEventDispatcher::aboutToBlock, this,
            &CIdleProcessor::AboutToBlock);
}

bool CIdleProcessor::eventFilter(QObject* watched, QEvent* event) {
    // Any event but our own pass timer's counts as activity.
    if (watched != &m_next && !(watched == this && event->type() == QEvent::Timer)) {
        if (m_quiet) m_counter = 0;
        m_quiet = false;
    }
    // Events are only observed, never swallowed.
    return false;
}

void CIdleProcessor::AboutToBlock() {
    if (!m_quiet && !m_next.isActive()) m_next.start();
}

void CIdleProcessor::RunPass() {
    const int counter = m_counter++;
    // Passes 0 to 3 lead to another whatever the callback says; from pass 4 its answer alone
    // decides.
    const bool more = m_pass(counter) || counter < kFirstWorkPass;
    if (!more) {
        m_quiet = true;
        m_counter = 0;
    }
}

}  // namespace qk::app
