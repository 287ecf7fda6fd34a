/*
 * Places a secret on the clipboard and clears it when the timer fires, the application is about to
 * quit or the object is destroyed. The digest links these paths: Put stores it, and ClearIfOurs
 * compares against it and empties it, so a further call does nothing. The application object must
 * exist before this one is constructed.
 */
#include "mainview/SecretClipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

namespace qk::ui {

namespace {

QByteArray Digest(const QString& text) { return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256); }

}  // namespace

CSecretClipboard::CSecretClipboard() {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CSecretClipboard::ClearIfOurs);
    // Before Qt hands the clipboard to a clipboard manager at exit.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &CSecretClipboard::ClearIfOurs);
}

CSecretClipboard::~CSecretClipboard() { ClearIfOurs(); }

void CSecretClipboard::Put(const QString& secret, uint32_t clearSeconds) {
    auto* data = new QMimeData;
    data->setText(secret);
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data);
    m_digest = Digest(secret);
    // Needed even when no new countdown starts: with clearSeconds 0, an earlier timer would
    // otherwise clear the new secret.
    m_timer.stop();
    // QTimer counts milliseconds in an int: a larger setting waits 24 days.
    constexpr uint32_t kLongestWait = 24 * 24 * 3600;
    if (clearSeconds > 0) m_timer.start(std::chrono::seconds(std::min(clearSeconds, kLongestWait)));
}

void CSecretClipboard::ClearIfOurs() {
    m_timer.stop();
    if (m_digest.isEmpty()) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Ownership is asked first, so a text owned by another program is not even read. The digest is
    // dropped whatever the outcome.
    if (clipboard && clipboard->ownsClipboard() && Digest(clipboard->text()) == m_digest) clipboard->clear();
    m_digest.clear();
}

}  // namespace qk::ui
