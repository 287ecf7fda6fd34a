/*
 * Runs the password generator as a modal dialog around CGeneratorControls. OK checks the controls,
 * generates the password, plays a short progress window, saves the parameters in the options and
 * only then closes; a failed check leaves the dialog open. The password stays in the dialog until
 * RunGeneratorDialog takes it after acceptance.
 */
#include "generator/GeneratorDialog.h"

#include <QDialogButtonBox>
#include <QEventLoop>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "docui/ResourceText.h"
#include "generator/GeneratorControls.h"
#include "generator/PasswordGenerator.h"
#include "options/Options.h"
#include "rsc/dialog_ids.h"
#include "rsc/dialog_text_ids.h"

namespace qk::ui {

namespace {

// Five steps, each after a pause, and one more pause after the last: about 6 x 100 = 600 ms in
// total.
constexpr int kProgressSteps[] = {20, 30, 50, 80, 100};
constexpr int kProgressPauseMs = 100;

void Wait(int milliseconds) {
    // The pauses keep the program answering: the window paints, nothing else is blocked.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    // User input is not dropped but stays queued until a later event loop takes it.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

// The bar measures no work: it follows fixed steps, and accept() already has the password when it
// calls this.
void RunGeneratorProgress(QWidget* parent) {
    QDialog progress(parent);
    progress.setObjectName(QStringLiteral("dialog%1").arg(dlg::kGeneratorProgress));
    progress.setWindowTitle(Text(ids::kGenProgressCaption));
    auto* layout = new QVBoxLayout(&progress);
    auto* bar = new QProgressBar(&progress);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setMinimumWidth(260);
    layout->addWidget(bar);
    // Must be set before show() to take effect. The loop below sets the pace, which is why exec()
    // is not used.
    progress.setModal(true);
    progress.show();
    for (int percent : kProgressSteps) {
        Wait(kProgressPauseMs);
        bar->setValue(percent);
    }
    Wait(kProgressPauseMs);
    progress.close();
}

CGeneratorDialog::CGeneratorDialog(COptions& options, QWidget* parent) : QDialog(parent), m_options(options) {
    setObjectName(QStringLiteral("dialog%1").arg(dlg::kGenerator));
    setWindowTitle(Text(ids::kGenCaption));
    auto* layout = new QVBoxLayout(this);
    m_controls = new CGeneratorControls(options.PwgPars, this);
    layout->addWidget(m_controls);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CGeneratorDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGeneratorDialog::reject);
    layout->addWidget(buttons);
}

void CGeneratorDialog::accept() {
    const std::optional<GeneratorRequest> request = m_controls->CheckedRequest(this);
    if (!request) return;
    m_password = GeneratePassword(request->length, request->classes, request->method, request->symbols);
    RunGeneratorProgress(this);
    // Reached only after a successful check, so a refused or cancelled dialog leaves the stored
    // parameters as they were.
    m_options.PwgPars = m_controls->Parameters();
    m_options.SaveSettings(kSavePwgPars);
    QDialog::accept();
}

bool RunGeneratorDialog(QWidget* parent, COptions& options, SecureBuffer& password) {
    CGeneratorDialog dialog(options, parent);
    // On Cancel the caller's password is not touched.
    if (dialog.exec() != QDialog::Accepted) return false;
    password = dialog.TakePassword();
    return true;
}

}  // namespace qk::ui
