#include "app/ScreenLockWatch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace qk::app {

namespace {
const QString kScreenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kLogin1 = QStringLiteral("org.freedesktop.login1");

// logind lives on the system bus; the end-to-end tests have none of their own
// and put a stand-in on their session bus instead (QK_LOGIND_ON_SESSION_BUS=1,
// honoured only in a build with the tests).
QDBusConnection LogindBus() {
#ifdef QK_TEST_SWITCHES
    if (const char* onSession = std::getenv("QK_LOGIND_ON_SESSION_BUS");
        onSession && std::string_view(onSession) == "1")
        return QDBusConnection::sessionBus();
#endif
    return QDBusConnection::systemBus();
}
}  // namespace

CScreenLockWatch::CScreenLockWatch(QObject* parent) : QObject(parent) {
    // The screen saver's signal comes from whichever program implements it
    // (and on the path it chose); a lock only ever closes the database.
    QDBusConnection session = QDBusConnection::sessionBus();
    for (const QString& path : {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")})
        session.connect(QString(), path, kScreenSaverInterface, QStringLiteral("ActiveChanged"), this,
                        SLOT(OnScreenSaverActive(bool)));

    // logind: the session this process belongs to, and only its Lock, sent by
    // logind itself. Asked without waiting: a slow or missing logind must not
    // hold up the start.
    QDBusConnection system = LogindBus();
    if (!system.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(kLogin1, QStringLiteral("/org/freedesktop/login1"),
                                                       QStringLiteral("org.freedesktop.login1.Manager"),
                                                       QStringLiteral("GetSessionByPID"));
    call << static_cast<quint32>(getpid());
    auto* answer = new QDBusPendingCallWatcher(system.asyncCall(call), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this, system](QDBusPendingCallWatcher* watcher) {
        const QDBusPendingReply<QDBusObjectPath> session = *watcher;
        watcher->deleteLater();
        if (session.isError()) return;
        QDBusConnection(system).connect(kLogin1, session.value().path(),
                                        QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"), this,
                                        SLOT(OnSessionLock()));
    });
}

void CScreenLockWatch::OnScreenSaverActive(bool active) {
    if (active) emit Locked();
}

void CScreenLockWatch::OnSessionLock() { emit Locked(); }

}  // namespace qk::app
