/*
 * Answers the document's and the sender's questions with plain Qt dialogs. The document's boxes
 * are parented to Owner(), the sender's have no parent. Passwords leave their fields through
 * TakeText, and the rules for a new password stay in the logic object, with the dialog only
 * passing input to it. The progress window is a separate object that the caller owns.
 */
#include "app/InterimDialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>
#include <QVBoxLayout>

#include "common/resource_strings.h"
#include "document/NewPasswordDialog.h"
#include "rsc/string_ids.h"

namespace qk::app {

namespace {

// Cuts the title string at its first newline; a string without one is used whole.
QString Title()
{
    const std::string t = LoadString(ids::kAppTitle);
    return QString::fromStdString(t.substr(0, t.find('\n')));
}

QString Text(uint32_t id) { return QString::fromStdString(LoadString(id)); }

// Moves the field's text into a secure buffer. The UTF-8 copy is wiped only after `out` has been
// built from it, and the field is emptied, so a second call returns an empty buffer.
SecureBuffer TakeText(QLineEdit* edit)
{
    QByteArray utf8 = edit->text().toUtf8();
    SecureBuffer out(utf8.constData(), static_cast<size_t>(utf8.size()));
    SecureWipe(utf8.data(), static_cast<size_t>(utf8.size()));
    edit->clear();
    return out;
}

// Wraps a QProgressDialog and is responsible for it until CloseAfter hands it to a timer. From
// then on m_dialog is null, and since AppendLine and SetPercent use it unchecked, CloseAfter has
// to be the last call.
class CProgressWindow final : public IProgressWindow {
public:
    explicit CProgressWindow(QWidget* owner) : m_dialog(new QProgressDialog(owner))
    {
        m_dialog->setWindowTitle(Title());
        m_dialog->setCancelButton(nullptr);
        m_dialog->setRange(0, 100);
        m_dialog->show();
    }
    // Despite the name, the new text replaces the label, so just the latest line is visible.
    void AppendLine(const std::string& text) override { m_dialog->setLabelText(QString::fromStdString(text)); }
    void SetPercent(int percent) override { m_dialog->setValue(percent); }
    // Waits in a nested event loop, which keeps the windows painted. Other events are handled
    // meanwhile, so callers must expect program state to change during the pause.
    void Pause(int milliseconds) override
    {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }
    void CloseAfter(int milliseconds) override
    {
        // The member is cleared so that the destructor leaves the dialog to the timer. This object
        // may thus be destroyed at once while the window stays up for the given time. The dialog
        // is the timer's context, so if its owner deletes it first, nothing fires.
        QProgressDialog* dialog = m_dialog;
        m_dialog = nullptr;
        QTimer::singleShot(milliseconds, dialog, &QObject::deleteLater);
    }
    ~CProgressWindow() override
    {
        if (m_dialog)
            m_dialog->deleteLater();
    }

private:
    QProgressDialog* m_dialog;
};

}  // namespace

// The password is overwritten even on cancel, with whatever was typed, so the caller must go by
// the return value and not by whether the buffer is empty.
bool CInterimDocumentUi::PromptPassword(SecureBuffer& password)
{
    QDialog dialog(Owner());
    dialog.setObjectName(QStringLiteral("dlg168"));
    dialog.setWindowTitle(Title());
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Master password:"), &dialog));
    auto* edit = new QLineEdit(&dialog);
    edit->setEchoMode(QLineEdit::Password);
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    const bool ok = dialog.exec() == QDialog::Accepted;
    password = TakeText(edit);
    return ok;
}

// Only an explicit Yes counts; closing the box is a no.
bool CInterimDocumentUi::AskYesNo(uint32_t messageId)
{
    return QMessageBox::question(Owner(), Title(), Text(messageId), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

// The message id is unused because the text arrives ready-made. An icon other than stop,
// information or question shows as a warning.
void CInterimDocumentUi::ShowMessage(uint32_t, MessageIcon icon, const std::string& text)
{
    QMessageBox box(icon == MessageIcon::kStop ? QMessageBox::Critical
                    : icon == MessageIcon::kInformation ? QMessageBox::Information
                    : icon == MessageIcon::kQuestion    ? QMessageBox::Question
                                                        : QMessageBox::Warning,
                    Title(), QString::fromStdString(text), QMessageBox::Ok, Owner());
    box.exec();
}

YesNoCancel CInterimDocumentUi::AskYesNoCancel(uint32_t messageId)
{
    QMessageBox box(QMessageBox::Warning, Title(), Text(messageId),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Owner());
    box.setObjectName(QStringLiteral("msg%1").arg(messageId));
    switch (box.exec()) {
        case QMessageBox::Yes: return YesNoCancel::kYes;
        case QMessageBox::No: return YesNoCancel::kNo;
        // Closing the box or pressing Escape lands here too, so it is never mistaken for a No.
        default: return YesNoCancel::kCancel;
    }
}

bool CInterimDocumentUi::RunFileDialog(const CFileDialogRequest& request, CFileDialogAnswer& answer)
{
    // Each filter becomes "Text (pattern)", for example "Databases (*.db)", and the ";;" used
    // below is Qt's separator between filters.
    QStringList filters;
    for (const auto& [id, pattern] : request.filters)
        filters << QStringLiteral("%1 (%2)").arg(Text(id), QString::fromStdString(pattern));
    const QString initial = QString::fromStdString(request.initialName);
    const QString path = request.mode == CFileDialogRequest::Mode::kOpen
                             ? QFileDialog::getOpenFileName(Owner(), Text(request.titleId), initial, filters.join(";;"))
                             : QFileDialog::getSaveFileName(Owner(), Text(request.titleId), initial, filters.join(";;"));
    // An empty path means the user cancelled; `answer` is left untouched then.
    if (path.isEmpty())
        return false;
    answer.path = path.toStdString();
    // These file dialogs have no box for this choice, so the requested default goes back
    // unchanged.
    answer.openByDefault = request.openByDefaultChecked;
    return true;
}

// The widgets mirror the state of `logic`, which decides what is enabled and whether the input is
// accepted. The lambdas capture locals by reference, which holds because exec runs inside this
// function.
bool CInterimDocumentUi::RunNewPasswordDialog(CNewPasswordDialog& logic)
{
    QDialog dialog(Owner());
    dialog.setObjectName(QStringLiteral("dlg169"));
    dialog.setWindowTitle(Title());
    auto* form = new QFormLayout(&dialog);
    auto* keep = new QCheckBox(QStringLiteral("Keep the current password"), &dialog);
    keep->setEnabled(logic.KeepBoxEnabled());
    auto* password = new QLineEdit(&dialog);
    auto* confirm = new QLineEdit(&dialog);
    password->setEchoMode(QLineEdit::Password);
    confirm->setEchoMode(QLineEdit::Password);
    form->addRow(keep);
    form->addRow(QStringLiteral("New password:"), password);
    form->addRow(QStringLiteral("Confirmation:"), confirm);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(keep, &QCheckBox::toggled, &dialog, [&](bool on) {
        // Set before EditsEnabled is asked, as the answer is meant to reflect the new choice.
        logic.SetKeepCurrent(on);
        password->setEnabled(logic.EditsEnabled());
        confirm->setEnabled(logic.EditsEnabled());
        // Keeping the current password discards anything already typed, so it cannot reach Accept
        // later.
        if (on) {
            password->clear();
            confirm->clear();
        }
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // TakeText empties both fields whatever Accept answers. When it refuses, the dialog stays
        // open and both entries have to be typed again.
        if (logic.Accept(TakeText(password), TakeText(confirm)))
            dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return dialog.exec() == QDialog::Accepted;
}

// Cancel and closing the box both answer false, so destruction needs a deliberate OK.
bool CInterimDocumentUi::ConfirmDestroy()
{
    return QMessageBox::warning(Owner(), Title(), QStringLiteral("Destroy the database file?"),
                                QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

// The caller owns the result; destroying it without CloseAfter schedules the window's deletion.
std::unique_ptr<IProgressWindow> CInterimDocumentUi::OpenProgressWindow()
{
    return std::make_unique<CProgressWindow>(Owner());
}

// The window handle is ignored. An empty caption falls back to the program's title. The error
// style offers OK alone and returns kOk however it is closed; the other two styles return kYes for
// the Yes button and kNo for anything else.
sender::BoxAnswer CInterimSenderUi::MessageBox(WindowHandle, const std::string& text, const std::string& caption,
                                               sender::BoxStyle style)
{
    using sender::BoxAnswer;
    using sender::BoxStyle;
    const QString c = QString::fromStdString(caption.empty() ? Title().toStdString() : caption);
    const QString t = QString::fromStdString(text);
    if (style == BoxStyle::kErrorOk) {
        QMessageBox::critical(nullptr, c, t);
        return BoxAnswer::kOk;
    }
    const auto answer = style == BoxStyle::kQuestionYesNo
                            ? QMessageBox::question(nullptr, c, t, QMessageBox::Yes | QMessageBox::No)
                            : QMessageBox::warning(nullptr, c, t, QMessageBox::Yes | QMessageBox::No);
    return answer == QMessageBox::Yes ? BoxAnswer::kYes : BoxAnswer::kNo;
}

// Shows nothing and answers at once: a preselected id of 7 comes back as {true, 7}.
sender::LoginChoice CInterimSenderUi::ChooseLogin(WindowHandle, uint32_t, uint32_t preselectedId)
{
    // Until the login tree dialog is attached, the confirmation keeps the login asked for.
    return sender::LoginChoice{true, preselectedId};
}

}  // namespace qk::app
