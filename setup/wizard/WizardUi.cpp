/*
 * Shows questions, notices and error reports as modal Qt dialogs and hands the user's answer back
 * to the caller. Ask, Tell and ReportInternal each wrap their dialog in a lambda and pass it
 * through OnGuiThread, which runs it on the thread this object lives in and blocks the caller
 * until the dialog closes. A call from another thread therefore needs that thread to be running
 * its event loop. ShowErrorReport makes no such hop, so its callers must already be on the GUI
 * thread.
 */
#include "WizardUi.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include "SetupStrings.h"

namespace qk::setup {

namespace {
// The maker's support page, opened from the error report.
const char* const kSupportAddress = "https://quillock.example/support";

QString Plain(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
}  // namespace

CWizardUi::CWizardUi() = default;

template <typename F>
auto CWizardUi::OnGuiThread(F f) {
    using R = decltype(f());
    // Without this direct call, a blocking queued call to the object's own thread would deadlock.
    if (QThread::currentThread() == thread()) return f();
    // R must be default-constructible and not void, which is why lambdas with nothing to report
    // return 0.
    R result{};
    QMetaObject::invokeMethod(
        this, [&] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
}

int CWizardUi::Ask(const QString& text, Buttons buttons) {
    return OnGuiThread([&] {
        QMessageBox::StandardButtons choice = QMessageBox::Ok;
        if (buttons == Buttons::kOkCancel) choice = QMessageBox::Ok | QMessageBox::Cancel;
        if (buttons == Buttons::kYesNo) choice = QMessageBox::Yes | QMessageBox::No;
        QMessageBox box(QMessageBox::Warning, SetupString(text::kErrorCaption), Plain(text), choice, m_owner);
        const int answer = box.exec();
        // Cancel, No and dismissing a two-button box all give kAnswerCancel; a box with only OK
        // gives kAnswerOk, as its one button is also its escape button.
        return (answer == QMessageBox::Ok || answer == QMessageBox::Yes) ? kAnswerOk : kAnswerCancel;
    });
}

void CWizardUi::Tell(const QString& caption, const QString& text) {
    OnGuiThread([&] {
        QMessageBox box(QMessageBox::Warning, caption, Plain(text), QMessageBox::Ok, m_owner);
        box.exec();
        return 0;
    });
}

void CWizardUi::ReportInternal(int module, int line, std::optional<uint32_t> status) {
    const QString text = InternalReportText(module, line, status);
    OnGuiThread([&] {
        ShowErrorReport(m_owner, text);
        return 0;
    });
}

void CWizardUi::ShowErrorReport(QWidget* owner, const QString& text) {
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("dialog118"));
    dialog.setWindowTitle(SetupString(text::kErrorCaption));
    auto* icon = new QLabel(&dialog);
    icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    auto* report = new QPlainTextEdit(Plain(text), &dialog);
    report->setReadOnly(true);
    report->setMinimumSize(360, 80);
    auto* support = new QPushButton(QStringLiteral("&Support web page"), &dialog);
    QObject::connect(support, &QPushButton::clicked, &dialog,
                     [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kSupportAddress))); });
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(report, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(support);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(top);
    layout->addLayout(buttons);
    dialog.exec();
}

}  // namespace qk::setup
