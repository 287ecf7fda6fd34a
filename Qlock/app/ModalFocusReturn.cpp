#include "app/ModalFocusReturn.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace qk::app {

CModalFocusReturn::CModalFocusReturn(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

bool CModalFocusReturn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Hide || m_pending) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow()) return false;
    // Only a dialog that had the keyboard hands it on: one closed while the
    // user works in another program leaves that program alone.
    const QWindow* window = dialog->windowHandle();
    if (!window || (window != QGuiApplication::focusWindow() && QApplication::activeWindow() != dialog)) return false;
    // After the current handler: a dialog closed from the one beneath may be
    // followed by that one closing as well.
    m_pending = true;
    QTimer::singleShot(0, this, &CModalFocusReturn::GiveBack);
    return false;
}

void CModalFocusReturn::GiveBack() {
    m_pending = false;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && !modal->isMinimized() && !modal->isActiveWindow()) modal->activateWindow();
}

}  // namespace qk::app
