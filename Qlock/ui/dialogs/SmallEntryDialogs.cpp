/*
 * Runs two small modal entry dialogs, one for a note's title and text and one for a password. Each
 * fills its fields from the caller's values, runs, and writes back only after OK, so Cancel leaves
 * the caller's values alone. The password moves between field and buffer through PutSecret and
 * TakeSecret, not through the string conversions the note uses.
 */
#include "dialogs/SmallEntryDialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "docui/MessageBoxes.h"
#include "docui/ResourceText.h"
#include "rsc/dialog_ids.h"
#include "rsc/dialog_text_ids.h"
#include "docui/TextLimit.h"

namespace qk::ui {
namespace {

// Adds the buttons as the next form row, so it has to be called after the other rows to keep them
// at the bottom.
void AddButtons(QDialog& dialog, QFormLayout* layout) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
}

}  // namespace

bool RunNoteDialog(QWidget* parent, std::string& title, std::string& text) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dialog%1").arg(qk::dlg::kNoteProperties));
    dialog.setWindowTitle(Text(qk::ids::kNoteCaption));
    auto* layout = new QFormLayout(&dialog);
    auto* titleEdit = new QLineEdit(QString::fromStdString(title), &dialog);
    titleEdit->setObjectName(QStringLiteral("title"));
    LimitStoredText(titleEdit);
    auto* textEdit = new QPlainTextEdit(QString::fromStdString(text), &dialog);
    textEdit->setObjectName(QStringLiteral("text"));
    LimitStoredText(textEdit, kCommentMax);
    layout->addRow(Text(qk::ids::kNoteTitle), titleEdit);
    layout->addRow(Text(qk::ids::kNoteText), textEdit);
    AddButtons(dialog, layout);
    dialog.resize(420, 300);
    if (dialog.exec() != QDialog::Accepted) return false;
    title = titleEdit->text().toStdString();
    // The cut counts QChar units before the conversion to UTF-8, so the stored string can have
    // more bytes than kCommentMax: 1024 letters "é" become 2048 bytes.
    text = textEdit->toPlainText().left(kCommentMax).toStdString();
    return true;
}

bool RunPasswordDialog(QWidget* parent, qk::SecureBuffer& password, const PasswordGenerator& generate) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dialog%1").arg(qk::dlg::kChangePassword));
    dialog.setWindowTitle(Text(qk::ids::kChangePwdCaption));
    auto* layout = new QFormLayout(&dialog);
    auto* field = new QLineEdit(&dialog);
    field->setObjectName(QStringLiteral("control%1").arg(qk::ctl::kPassword));
    LimitStoredText(field);
    field->setEchoMode(QLineEdit::Password);
    PutSecret(field, password);
    auto* generateButton = new QPushButton(Text(qk::ids::kChangePwdGenerate), &dialog);
    generateButton->setObjectName(QStringLiteral("generate"));
    // An empty generator disables the button, which also keeps the click handler from calling an
    // empty std::function, which would throw.
    generateButton->setEnabled(static_cast<bool>(generate));
    // Capturing by reference works because exec() returns before this function does. The generator
    // gets this dialog as its parent, and when it answers false the field keeps its content.
    QObject::connect(generateButton, &QPushButton::clicked, &dialog, [&] {
        qk::SecureBuffer generated;
        if (generate(&dialog, generated)) PutSecret(field, generated);
    });
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(generateButton);
    auto* label = new QLabel(Text(qk::ids::kChangePwdPassword), &dialog);
    // The field sits inside a nested row layout, so the form does not link it to the label by
    // itself; the buddy lets the label's shortcut reach it.
    label->setBuddy(field);
    layout->addRow(label, row);
    auto* show = new QCheckBox(Text(qk::ids::kChangePwdShow), &dialog);
    show->setObjectName(QStringLiteral("control%1").arg(qk::ctl::kShowValues));
    // The box starts unchecked, which matches the hidden echo mode set above.
    QObject::connect(show, &QCheckBox::toggled, field,
                     [field](bool on) { field->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    layout->addRow(show);
    AddButtons(dialog, layout);
    bool ok = dialog.exec() == QDialog::Accepted;
    // The field is emptied into typed through TakeSecret on Cancel as well as on OK; only OK hands
    // the result to the caller.
    qk::SecureBuffer typed = TakeSecret(field);
    if (ok) password = std::move(typed);
    return ok;
}

}  // namespace qk::ui
