/*
 * Drives a progress dialog through a handle that does not own it. The dialog deletes itself when
 * it is closed, be it by the user, the timer or the handle's destructor, and the QPointer then
 * turns null, so later calls test it first. CloseAfter leaves the closing to a timer, and the
 * handle can then be destroyed while the dialog stays up.
 */
#include "docui/ProgressWindow.h"

#include <QEventLoop>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "docui/ResourceText.h"
#include "rsc/dialog_ids.h"

namespace qk::ui {

CProgressDialog::CProgressDialog(QWidget* parent)
    : QDialog(parent), m_lines(new QPlainTextEdit(this)), m_bar(new QProgressBar(this)) {
    setObjectName(QStringLiteral("dialog%1").arg(qk::dlg::kDestroyProgress));
    setWindowTitle(AppTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    m_lines->setReadOnly(true);
    m_bar->setRange(0, 100);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lines);
    layout->addWidget(m_bar);
    resize(360, 200);
}

CProgressWindow::CProgressWindow(QWidget* parent) : m_dialog(new CProgressDialog(parent)) { m_dialog->show(); }

CProgressWindow::~CProgressWindow() {
    // A scheduled close is left to its timer; without one the dialog would stay open with no
    // handle to close it.
    if (m_dialog && !m_closeScheduled) m_dialog->close();
}

void CProgressWindow::AppendLine(const std::string& text) {
    if (m_dialog) m_dialog->Lines()->appendPlainText(QString::fromStdString(text));
}

void CProgressWindow::SetPercent(int percent) {
    if (m_dialog) m_dialog->Bar()->setValue(percent);
}

void CProgressWindow::Pause(int milliseconds) {
    // The window repaints meanwhile; user input waits in the queue.
    QEventLoop loop;
    // Does not depend on the dialog, so the caller's timing stays the same after the user has
    // closed it.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void CProgressWindow::CloseAfter(int milliseconds) {
    if (!m_dialog) return;
    m_closeScheduled = true;
    // The dialog is the timer's context, so nothing is called if it has been deleted earlier.
    QTimer::singleShot(milliseconds, m_dialog.data(), &QDialog::close);
}

}  // namespace qk::ui
