/*
 * Runs one delayed callback at a time on Qt's event loop, starts programs, opens documents, and
 * waits either by blocking the thread or while still serving events.
 */
#include "app/AppAdapters.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <thread>

namespace qk::app {

CQtRetryTimer::CQtRetryTimer() {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The copy keeps the function alive while it runs, since it may call Start, which replaces
        // m_fire.
        if (auto fire = m_fire) fire();
    });
}

void CQtRetryTimer::Start(std::chrono::milliseconds interval, std::function<void()> fire) {
    m_fire = std::move(fire);
    m_timer.start(interval);
}

bool CProgramStarter::Open(const std::string& path) {
    QString file = QString::fromStdString(path);
    // A bare file name (what the login dialog stores) is a program on PATH.
    if (!file.contains(QLatin1Char('/'))) {
        file = QStandardPaths::findExecutable(file);
        if (file.isEmpty()) return false;
    }
    const QFileInfo info(file);
    if (!info.exists()) return false;
    // A folder usually carries the execute permission too, so isFile sends it on to the desktop
    // instead.
    if (info.isFile() && info.isExecutable()) return QProcess::startDetached(info.absoluteFilePath(), {});
    // A document: the desktop's program for it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void CProgramStarter::Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void CProgramStarter::WaitServingEvents(uint32_t ms) {
    // Timers and user input are handled during this wait, so the caller can be entered again.
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(ms), &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace qk::app
