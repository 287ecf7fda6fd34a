#include "app/AppAdapters.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <chrono>
#include <thread>

namespace qk::app {

CQtRetryTimer::CQtRetryTimer()
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (auto fire = m_fire)
            fire();
    });
}

void CQtRetryTimer::Start(std::chrono::milliseconds interval, std::function<void()> fire)
{
    m_fire = std::move(fire);
    m_timer.start(interval);
}

bool CProgramStarter::Open(const std::string& path)
{
    const QString file = QString::fromStdString(path);
    const QFileInfo info(file);
    if (info.isFile() && info.isExecutable())
        return QProcess::startDetached(info.absoluteFilePath(), {});
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void CProgramStarter::Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace qk::app
