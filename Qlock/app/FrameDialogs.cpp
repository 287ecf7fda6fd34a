/*
 * Builds the frame's small dialogs by hand, naming widgets after their dialog and control ids. The
 * password dialog keeps its secret in the line edit until TakePassword moves it out, and its
 * destructor empties whatever is left. The two About functions share AppTitle for the program's
 * name, and the maker dialog's contact button goes through OpenStringAddress. Two dialogs run
 * modally on the caller's side, while the About box can also be shown without blocking.
 */
#include "app/FrameDialogs.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "common/resource_strings.h"
#include "docui/MessageBoxes.h"
#include "rsc/dialog_ids.h"
#include "rsc/string_ids.h"

namespace qk::app {

namespace {

// The title string may hold several parts separated by newlines, and only the first is wanted:
// "Name\nRest" gives "Name". Without a newline, find returns npos and substr keeps the whole
// string.
QString AppTitle() {
    const std::string t = LoadString(ids::kAppTitle);
    return QString::fromStdString(t.substr(0, t.find('\n')));
}

}  // namespace

CPasswordToClipboardDialog::CPasswordToClipboardDialog(QWidget* parent, Generator generator) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg%1").arg(dlg::kPasswordToClipboard));
    setWindowTitle(QStringLiteral("Password to clipboard"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Password:"), this));
    auto* row = new QHBoxLayout;
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("ctl%1").arg(ctl::kPassword));
    m_password->setEchoMode(QLineEdit::Password);
    row->addWidget(m_password, 1);
    auto* generate = new QPushButton(QStringLiteral("Generate..."), this);
    generate->setObjectName(QStringLiteral("ctl%1").arg(ctl::kGenerateButton));
    // An empty std::function converts to false, so without a generator the button stays visible
    // but disabled.
    generate->setEnabled(static_cast<bool>(generator));
    row->addWidget(generate);
    layout->addLayout(row);
    auto* show = new QCheckBox(QStringLiteral("Show password"), this);
    show->setObjectName(QStringLiteral("ctl%1").arg(ctl::kShowValues));
    layout->addWidget(show);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(show, &QCheckBox::toggled, this,
            [this](bool on) { m_password->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    // The generator is captured by copy because the constructor's parameter is gone by the time of
    // the click. The field changes only when the generator answers true, so a cancelled generator
    // leaves the typed password alone.
    connect(generate, &QPushButton::clicked, this, [this, generator] {
        SecureBuffer password;
        if (generator && generator(this, password))
            m_password->setText(QString::fromUtf8(password.c_str(), static_cast<qsizetype>(password.size())));
    });
}

// The line edit is a child that QWidget's destructor deletes later, so it still exists here and
// can be emptied.
CPasswordToClipboardDialog::~CPasswordToClipboardDialog() { m_password->clear(); }

SecureBuffer CPasswordToClipboardDialog::TakePassword() { return ui::TakeSecret(m_password); }

// An empty string resource opens nothing.
void OpenStringAddress(uint32_t stringId) {
    const QString address = QString::fromStdString(LoadString(stringId));
    if (!address.isEmpty()) QDesktopServices::openUrl(QUrl(address));
}

void ShowAboutMakerDialog(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlg%1").arg(dlg::kAboutMaker));
    dialog.setWindowTitle(QStringLiteral("About the maker"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("%1 is made by Tarnwick.").arg(AppTitle()), &dialog));
    auto* contact = new QPushButton(QString::fromStdString(LoadString(ids::kMakerContactAddress)), &dialog);
    layout->addWidget(contact);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    layout->addWidget(buttons);
    QObject::connect(contact, &QPushButton::clicked, &dialog, [] { OpenStringAddress(ids::kMakerContactAddress); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    dialog.exec();
}

namespace {
// The title bar's icon and buttons, and some room.
constexpr int kCaptionButtonsWidth = 200;
}  // namespace

// The dialog lives on the heap because the timed form returns while it is still on screen;
// WA_DeleteOnClose then frees it. The modal form is freed the same way when exec ends, so the
// pointer must not be used after that.
void ShowAboutBox(QWidget* parent, const char* revisionText, int closeAfterMs) {
    auto* dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("dlg%1").arg(dlg::kAbout));
    dialog->setWindowTitle(QStringLiteral("About %1").arg(AppTitle()));
    // Wide enough that the window manager shows the whole caption beside its buttons.
    dialog->setMinimumWidth(dialog->fontMetrics().horizontalAdvance(dialog->windowTitle()) + kCaptionButtonsWidth);
    auto* layout = new QVBoxLayout(dialog);
    auto* title = new QLabel(QStringLiteral("<b>%1</b>").arg(AppTitle()), dialog);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QString::fromLatin1(revisionText), dialog));
    if (closeAfterMs > 0) {
        // With 3000 the box accepts itself after three seconds, provided an event loop is running.
        // The dialog is the timer's context, so if it is destroyed earlier the call is dropped.
        QTimer::singleShot(closeAfterMs, dialog, &QDialog::accept);
        dialog->show();
        return;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    dialog->exec();
}

}  // namespace qk::app
