/*
 * Leads the user through importing entries from a foreign file and exporting the open database to
 * one. Import picks a file, asks for a key if needed, reads on a worker thread, then adds the
 * entries under the database lock and reports a summary. Export warns first, builds the whole
 * contents under the lock and writes the file after letting it go. Both keep the lock out of the
 * time spent in dialogs and file access.
 */
#include "app/InterchangeUi.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>

#include "interchange/ExportFile.h"
#include "interchange/ImportMapping.h"
#include "interchange/ImportSource.h"
#include "interchange/KeePassXml.h"
#include "docui/MessageBoxes.h"
#include "docui/ResourceText.h"
#include "rsc/string_ids.h"

namespace qk::app {

namespace {

using namespace qk::interchange;

// The master password of the file to import, and an optional key file.
bool AskForKey(QWidget* parent, const QString& file, SecureBuffer& password, std::string& keyFile) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("importPasswordDialog"));
    dialog.setWindowTitle(ui::Text(ids::kTitleImportForeign));
    auto* form = new QFormLayout(&dialog);
    auto* secret = new QLineEdit(&dialog);
    secret->setEchoMode(QLineEdit::Password);
    secret->setAccessibleName(QStringLiteral("Master password"));
    form->addRow(ui::FormatText(ids::kImportPasswordPrompt, QFileInfo(file).fileName()), secret);
    auto* keyRow = new QHBoxLayout;
    auto* keyPath = new QLineEdit(&dialog);
    keyPath->setAccessibleName(QStringLiteral("Key file"));
    auto* browse = new QPushButton(QStringLiteral("..."), &dialog);
    keyRow->addWidget(keyPath);
    keyRow->addWidget(browse);
    form->addRow(ui::Text(ids::kImportKeyFile), keyRow);
    // Capturing by reference works because exec below returns before these locals go out of scope.
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&] {
        const QString chosen = QFileDialog::getOpenFileName(&dialog, ui::Text(ids::kImportKeyFile), QString(),
                                                            QString(), nullptr, QFileDialog::DontUseNativeDialog);
        if (!chosen.isEmpty()) keyPath->setText(chosen);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    secret->setFocus();
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Taken on cancel as well, so the secret does not stay behind in the line edit.
    password = ui::TakeSecret(secret);
    keyFile = keyPath->text().toStdString();
    return ok;
}

// Runs `work` on a thread of its own while a busy window keeps the program painted.
template <typename Work>
void WithBusyWindow(QWidget* parent, Work&& work) {
    // The null cancel text leaves out the cancel button, and the range 0 to 0 shows a busy
    // indicator without a percentage.
    QProgressDialog busy(ui::Text(ids::kImportWorking), QString(), 0, 0, parent);
    busy.setObjectName(QStringLiteral("importBusyWindow"));
    busy.setWindowModality(Qt::WindowModal);
    // A read that ends sooner than this shows no window at all.
    busy.setMinimumDuration(300);
    QThread* thread = QThread::create(std::forward<Work>(work));
    QEventLoop loop;
    // Connected before the thread starts, so even very short work cannot finish unnoticed: the
    // quit is queued to this thread and delivered once the loop runs.
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    // The finished signal comes shortly before the thread has really ended, and deleting a QThread
    // that still runs aborts the program. After the wait, the caller may also read what the work
    // wrote.
    thread->wait();
    delete thread;
}

// Puts each line on its own row; trimming drops the last newline, so "a" and "b" give "a\nb".
QString Join(const std::vector<std::string>& lines) {
    QString text;
    for (const std::string& line : lines) text += QString::fromStdString(line) + QLatin1Char('\n');
    return text.trimmed();
}

}  // namespace

void CInterchangeUi::Import() {
    const QString filters = ui::Text(ids::kFilterKeePass) + QStringLiteral(";;") + ui::Text(ids::kFilterCsv) +
                            QStringLiteral(";;") + ui::Text(ids::kFilterKeePassXml) + QStringLiteral(";;*");
    QFileDialog dialog(m_parent, ui::Text(ids::kTitleImportForeign), QString(), filters);
    dialog.setObjectName(QStringLiteral("importFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString file = dialog.selectedFiles().first();

    CImportRequest request;
    request.path = file.toStdString();
    SecureBuffer password;
    if (NeedsPassword(request.path)) {
        if (!AskForKey(m_parent, file, password, request.keyFile)) return;
        // A key file with an empty password leaves request.password unset, so the key file stands
        // alone. With neither given, the empty password itself is passed. The request only points
        // at the buffer, which therefore has to outlive the read.
        if (!password.empty() || request.keyFile.empty()) request.password = &password;
    }
    // Raised before the nested event loop runs; both the failure path and the normal path lower it
    // again, and a new early return must do so too.
    m_document.RaiseBusy();
    CImportRead read;
    WithBusyWindow(m_parent, [&] { read = ReadImportSource(request); });
    // The key is needed for the read only, so it is cleared before any message box waits for the
    // user.
    password.clear();
    if (read.failure != ImportFailure::kNone) {
        m_document.LowerBusy();
        // A wrong key gets a fixed wording; other failures show the reader's own detail.
        const std::string reason =
            read.failure == ImportFailure::kWrongKey ? std::string("wrong master password or key file") : read.detail;
        ui::ShowMessage(m_parent, ids::kMsgImportFailed, MessageIcon::kStop,
                        ui::FormatText(ids::kMsgImportFailed, QString::fromStdString(reason)));
        return;
    }
    CImportSummary summary;
    {
        // The braces end the access before the views refresh and the summary box opens.
        CDbAccess access(m_lock);
        if (access) {
            summary = AddForeignEntries(*access.Db(), read.source);
            access->SetModified(1);
        }
    }
    m_document.LowerBusy();
    m_document.RefreshViews();
    ui::ShowMessage(m_parent, ids::kTitleImportForeign, MessageIcon::kInformation, Join(SummaryLines(summary)));
}

void CInterchangeUi::Export() {
    if (!ui::AskYesNo(m_parent, ids::kMsgExportWarning, MessageIcon::kWarning)) return;
    const QString xmlFilter = ui::Text(ids::kFilterKeePassXml);
    const QString csvFilter = QStringLiteral("KeePassXC CSV (*.csv)");
    QFileDialog dialog(m_parent, ui::Text(ids::kTitleExportForeign), QString(),
                       xmlFilter + QStringLiteral(";;") + csvFilter);
    dialog.setObjectName(QStringLiteral("exportFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an ending gets this one, "list" becoming "list.xml". It matches the XML
    // filter, which is first in the list and so preselected.
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    // Keeps the added ending in step with the chosen filter.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(filter == csvFilter ? QStringLiteral("csv") : QStringLiteral("xml"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString file = dialog.selectedFiles().first();
    // Either sign is enough: "list.CSV" typed under the XML filter is written as CSV.
    const bool csv =
        dialog.selectedNameFilter() == csvFilter || file.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
    // Filled under the lock but written after it, so a slow disk does not hold up the database.
    SecureBuffer contents;
    {
        CDbAccess access(m_lock);
        if (!access) return;
        contents = csv ? ExportCsv(*access.Db()) : WriteKeePassXml(*access.Db());
    }
    if (!WriteExportFile(file.toStdString(), contents)) {
        ui::ShowMessage(m_parent, ids::kMsgExportFailed, MessageIcon::kStop,
                        ui::FormatText(ids::kMsgExportFailed, file));
        return;
    }
    ui::ShowMessage(m_parent, ids::kMsgExportDone, MessageIcon::kInformation,
                    ui::FormatText(ids::kMsgExportDone, file));
}

}  // namespace qk::app
