/*
 * Shows an application login in editable fields and writes them back to the entry on OK. The
 * constructor copies the key sequence and target texts into members, and the editor, the window
 * picker and the check boxes change those members and the widgets, so Cancel leaves the entry as
 * it was. The sequence has two faces, the option boxes and the text in m_sequence:
 * LoadSequenceOptions goes from text to boxes, OnSequenceOption from boxes to text, and m_loading
 * keeps one from setting off the other. accept runs CheckFields first and calls WriteBack when no
 * reason comes back.
 */
#include "dialogs/AppLoginDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/PwdAppItem.h"
#include "dialogs/KeySequenceEditor.h"
#include "dialogs/WindowPicker.h"
#include "docui/MessageBoxes.h"
#include "docui/ResourceText.h"
#include "keyseq/StandardSequence.h"
#include "rsc/dialog_ids.h"
#include "rsc/dialog_text_ids.h"
#include "rsc/string_ids.h"
#include "targets/TargetBlock.h"
#include "targets/WindowIdentity.h"
#include "docui/TextLimit.h"

namespace qk::ui {
namespace {

// The match choice and the match flags it stands for.
constexpr uint16_t kMatchChoices[] = {0x0000, 0x0001, 0x0003, 0x0007};

// The choices are cumulative, so a gap in the low bits ends the match: 0x0005 has bit 0x0001 but
// not 0x0002 and gives choice 1, while 0x0002 alone gives choice 0.
int ChoiceOfFlags(uint16_t flags) {
    if (!(flags & 0x0001)) return 0;
    if ((flags & 0x0007) == 0x0007) return 3;
    return (flags & 0x0003) == 0x0003 ? 2 : 1;
}

QString Str(const std::string& s) { return QString::fromStdString(s); }

QLineEdit* ReadOnlyLine(QWidget* parent) {
    auto* line = new QLineEdit(parent);
    line->setReadOnly(true);
    return line;
}

}  // namespace

// The entry is held by reference and must outlive the dialog. The slots that react to edits are
// connected at the very end, after the widgets have their first values, so filling them in does
// not rewrite the sequence.
CAppLoginDialog::CAppLoginDialog(CPwdAppItem& entry, const AppLoginDialogEnv& env, QWidget* parent)
    : QDialog(parent),
      m_entry(entry),
      m_env(env),
      m_sequence(entry.KeySequence()),
      m_programPath(entry.ProgramPath()),
      m_windowTitle(entry.WindowTitle()),
      m_inputPath(entry.InputPath()) {
    setObjectName(QStringLiteral("dialog%1").arg(qk::dlg::kAppLoginProperties));
    setWindowTitle(Text(qk::ids::kAppLoginCaption));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    outer->addLayout(form);

    m_name = new QLineEdit(Str(entry.Name()), this);
    m_name->setObjectName(QStringLiteral("name"));
    LimitStoredText(m_name);
    form->addRow(Text(qk::ids::kAppLoginName), m_name);
    m_useUserName = new QCheckBox(Text(qk::ids::kAppLoginUseUserName), this);
    m_useUserName->setObjectName(QStringLiteral("useUserName"));
    form->addRow(m_useUserName);
    m_userName = new QLineEdit(Str(entry.UserName()), this);
    m_userName->setObjectName(QStringLiteral("userName"));
    LimitStoredText(m_userName);
    form->addRow(Text(qk::ids::kAppLoginUserName), m_userName);

    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    LimitStoredText(m_password);
    m_password->setEchoMode(QLineEdit::Password);
    auto* generate = new QPushButton(Text(qk::ids::kAppLoginGenerate), this);
    generate->setObjectName(QStringLiteral("generate"));
    generate->setEnabled(static_cast<bool>(m_env.generate) && !entry.HasFlag(qk::kEntryPwdProtected));
    connect(generate, &QPushButton::clicked, this, [this] {
        SecureBuffer password;
        // When the generator returns false, the field keeps what it had.
        if (m_env.generate(this, password)) PutSecret(m_password, password);
    });
    auto* pwRow = new QHBoxLayout;
    pwRow->addWidget(m_password, 1);
    pwRow->addWidget(generate);
    auto* pwLabel = new QLabel(Text(qk::ids::kAppLoginPassword), this);
    pwLabel->setBuddy(m_password);
    form->addRow(pwLabel, pwRow);
    // A protected entry shows a fixed mask in a read-only field, so its stored password is not
    // loaded into the widget. WriteBack skips the password under the same flag; without that the
    // mask itself would be stored.
    if (entry.HasFlag(qk::kEntryPwdProtected)) {
        m_password->setText(QString::fromLatin1(kProtectedPasswordMask));
        m_password->setReadOnly(true);
    } else {
        PutSecret(m_password, entry.PasswordValue());
    }

    auto* sequenceBox = new QGroupBox(Text(qk::ids::kAppLoginSequenceGroup), this);
    auto* seqLayout = new QVBoxLayout(sequenceBox);
    m_tabAfterUser = new QCheckBox(Text(qk::ids::kAppLoginTabAfterUser), sequenceBox);
    m_tabAfterPassword = new QCheckBox(Text(qk::ids::kAppLoginTabAfterPassword), sequenceBox);
    m_enterAtEnd = new QCheckBox(Text(qk::ids::kAppLoginEnterAtEnd), sequenceBox);
    m_tabAfterUser->setObjectName(QStringLiteral("tabAfterUser"));
    m_tabAfterPassword->setObjectName(QStringLiteral("tabAfterPassword"));
    m_enterAtEnd->setObjectName(QStringLiteral("enterAtEnd"));
    seqLayout->addWidget(m_tabAfterUser);
    seqLayout->addWidget(m_tabAfterPassword);
    seqLayout->addWidget(m_enterAtEnd);
    m_sequenceLine = ReadOnlyLine(sequenceBox);
    m_sequenceLine->setObjectName(QStringLiteral("sequence"));
    auto* editor = new QPushButton(Text(qk::ids::kAppLoginSequenceEditor), sequenceBox);
    editor->setObjectName(QStringLiteral("keySequenceEditor"));
    auto* seqRow = new QHBoxLayout;
    seqRow->addWidget(m_sequenceLine, 1);
    seqRow->addWidget(editor);
    seqLayout->addLayout(seqRow);
    outer->addWidget(sequenceBox);

    auto* targetBox = new QGroupBox(Text(qk::ids::kAppLoginTargetGroup), this);
    auto* targetForm = new QFormLayout(targetBox);
    m_match = new QComboBox(targetBox);
    m_match->setObjectName(QStringLiteral("match"));
    m_match->addItems(TextLines(qk::ids::kAppLoginMatchChoices));
    targetForm->addRow(Text(qk::ids::kAppLoginMatchBy), m_match);
    m_programLine = ReadOnlyLine(targetBox);
    m_programLine->setObjectName(QStringLiteral("programPath"));
    targetForm->addRow(Text(qk::ids::kTargetSummaryProgram).trimmed(), m_programLine);
    m_titleLine = ReadOnlyLine(targetBox);
    m_titleLine->setObjectName(QStringLiteral("windowTitle"));
    targetForm->addRow(Text(qk::ids::kTargetSummaryWindowTitle).trimmed(), m_titleLine);
    m_inputLine = ReadOnlyLine(targetBox);
    m_inputLine->setObjectName(QStringLiteral("inputPath"));
    targetForm->addRow(Text(qk::ids::kTargetSummaryInputPath).trimmed(), m_inputLine);
    auto* pick = new QPushButton(Text(qk::ids::kAppLoginPickWindow), targetBox);
    pick->setObjectName(QStringLiteral("pickWindow"));
    // Without a window system there is nothing to pick from; PickWindow tests the same pointer
    // because it is public and can be called without the button.
    pick->setEnabled(m_env.windows != nullptr);
    targetForm->addRow(pick);
    outer->addWidget(targetBox);

    m_autoLogin = new QCheckBox(Text(qk::ids::kAppLoginAutoLogin), this);
    m_confirm = new QCheckBox(Text(qk::ids::kAppLoginAskFirst), this);
    m_protect = new QCheckBox(Text(qk::ids::kAppLoginProtect), this);
    m_fullPath = new QCheckBox(Text(qk::ids::kAppLoginFullPath), this);
    m_autoLogin->setObjectName(QStringLiteral("autoLogin"));
    m_confirm->setObjectName(QStringLiteral("confirm"));
    m_protect->setObjectName(QStringLiteral("protect"));
    m_fullPath->setObjectName(QStringLiteral("fullPath"));
    m_autoLogin->setChecked(entry.HasFlag(qk::kEntryAutoLogin));
    m_confirm->setChecked(entry.HasFlag(qk::kEntryUserOption));
    m_protect->setChecked(entry.HasFlag(qk::kEntryPwdProtected));
    // Protection can be switched on here but not off: once the entry has the flag, the box is
    // locked, and WriteBack never clears it.
    m_protect->setEnabled(!entry.HasFlag(qk::kEntryPwdProtected));
    m_fullPath->setChecked(entry.HasFlag(uint16_t(qk::kEntryFullProgramPath)));
    for (QCheckBox* box : {m_autoLogin, m_confirm, m_protect}) outer->addWidget(box);
    auto* fullPathRow = new QHBoxLayout;
    fullPathRow->addWidget(m_fullPath);
    auto* fullPathNote = new QLabel(Text(qk::ids::kAppLoginFullPathNote), this);
    fullPathNote->setObjectName(QStringLiteral("fullPathNote"));
    fullPathNote->setWordWrap(true);
    fullPathNote->setEnabled(false);  // drawn as a quiet hint beside the option
    fullPathRow->addWidget(fullPathNote, 1);
    outer->addLayout(fullPathRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);

    // The match box has no listener yet, so this change does not update the target lines; the
    // direct ShowTarget call below does it.
    m_match->setCurrentIndex(ChoiceOfFlags(entry.MatchFlags()));
    LoadSequenceOptions();
    ShowTarget();
    connect(m_useUserName, &QCheckBox::toggled, this, &CAppLoginDialog::OnUseUserName);
    for (QCheckBox* box : {m_tabAfterUser, m_tabAfterPassword, m_enterAtEnd})
        connect(box, &QCheckBox::toggled, this, &CAppLoginDialog::OnSequenceOption);
    connect(m_match, &QComboBox::currentIndexChanged, this, &CAppLoginDialog::ShowTarget);
    connect(editor, &QPushButton::clicked, this, &CAppLoginDialog::OpenKeySequenceEditor);
    connect(pick, &QPushButton::clicked, this, &CAppLoginDialog::PickWindow);
}

// The password field is a child widget and still exists here, since the base class deletes the
// children after this body has run.
CAppLoginDialog::~CAppLoginDialog() { m_password->clear(); }

// Sets the boxes from m_sequence, at the start and after the sequence editor. setChecked emits
// toggled, and without m_loading the slots would rebuild m_sequence from half-loaded boxes,
// replacing a sequence made by hand with a standard one.
void CAppLoginDialog::LoadSequenceOptions() {
    m_loading = true;
    keyseq::ParsedStandardSequence parsed = keyseq::ParseStandardSequence(m_sequence);
    m_useUserName->setChecked(parsed.options.hasUserName);
    m_userName->setEnabled(parsed.options.hasUserName);
    m_tabAfterUser->setChecked(parsed.options.tabAfterUser);
    // A tab after the user name has no meaning without a user name, so its box follows that
    // option.
    m_tabAfterUser->setEnabled(parsed.options.hasUserName);
    m_tabAfterPassword->setChecked(parsed.options.tabAfterPassword);
    m_enterAtEnd->setChecked(parsed.options.enterAtEnd);
    m_sequenceLine->setText(Str(m_sequence));
    m_loading = false;
}

// Switching the user name off also empties its field and unticks the dependent tab box. Ticking it
// again therefore starts with an empty name, which CheckFields refuses until it is filled.
void CAppLoginDialog::OnUseUserName(bool on) {
    if (m_loading) return;
    m_userName->setEnabled(on);
    m_tabAfterUser->setEnabled(on);
    if (!on) {
        m_userName->clear();
        // Guards the untick, so the sequence is rebuilt once, by the call at the end, and not also
        // by the tab box's own signal.
        m_loading = true;
        m_tabAfterUser->setChecked(false);
        m_loading = false;
    }
    OnSequenceOption();
}

// Rebuilds the whole sequence from the boxes. Any change to a box thus replaces what the sequence
// editor produced, including keys, texts and pauses that the boxes cannot express.
void CAppLoginDialog::OnSequenceOption() {
    if (m_loading) return;
    keyseq::StandardSequenceOptions options;
    options.hasUserName = m_useUserName->isChecked();
    options.tabAfterUser = options.hasUserName && m_tabAfterUser->isChecked();
    // There is no box for the password, so a sequence written from the options asks for it each
    // time.
    options.hasPassword = true;
    options.tabAfterPassword = m_tabAfterPassword->isChecked();
    options.enterAtEnd = m_enterAtEnd->isChecked();
    m_sequence = keyseq::WriteStandardSequence(options);
    m_sequenceLine->setText(Str(m_sequence));
}

// Shows a target text only if the chosen match uses it, otherwise the "not used" text. The members
// keep their values, so going back to a wider choice shows the texts again, and WriteBack stores
// them whichever choice is set.
void CAppLoginDialog::ShowTarget() {
    // A combo box without a selection reports -1; the clamp turns that into choice 0 and keeps the
    // array index within 0 to 3.
    uint16_t flags = kMatchChoices[std::clamp(m_match->currentIndex(), 0, 3)];
    m_programLine->setText((flags & CPwdAppItem::kMatchProgramPath) ? Str(m_programPath)
                                                                    : Text(qk::ids::kTargetSummaryNotUsed));
    m_titleLine->setText((flags & CPwdAppItem::kMatchWindowTitle) ? Str(m_windowTitle)
                                                                  : Text(qk::ids::kTargetSummaryNotUsed));
    m_inputLine->setText((flags & CPwdAppItem::kMatchInputPath) ? Str(m_inputPath)
                                                                : Text(qk::ids::kTargetSummaryNotUsed));
}

// The editor works on its own items, so Cancel leaves m_sequence alone. After OK the boxes are
// read afresh from the new text.
void CAppLoginDialog::OpenKeySequenceEditor() {
    CKeySequenceEditor editor(m_sequence, this);
    if (editor.exec() != QDialog::Accepted) return;
    m_sequence = editor.Sequence();
    LoadSequenceOptions();
}

// Takes over all three texts of the picked window together, so they describe the same target. If
// the picker returns false, the earlier target stays.
void CAppLoginDialog::PickWindow() {
    if (!m_env.windows) return;
    PickedWindow picked;
    if (!RunWindowPicker(this, *m_env.windows, m_env.ownWindow, false, picked, m_env.resources)) return;
    m_programPath = picked.programPath;
    m_windowTitle = picked.title;
    m_inputPath = picked.inputPath;
    // A picked window is recognised by its program path at least.
    if (m_match->currentIndex() == 0) m_match->setCurrentIndex(1);
    // The index signal fires only when the choice changes; this call refreshes the lines when a
    // choice other than 0 was already set.
    ShowTarget();
}

// Returns the first reason that applies: empty name, then name in use, then missing user name.
// With no nameUnique callback the uniqueness test is skipped. The user name counts only while its
// box is ticked.
uint32_t CAppLoginDialog::CheckFields() const {
    std::string name = m_name->text().toStdString();
    if (name.empty()) return qk::ids::kReasonNameEmpty;
    if (m_env.nameUnique && !m_env.nameUnique(name)) return qk::ids::kMsgNameNotUnique;
    if (m_useUserName->isChecked() && m_userName->text().isEmpty()) return qk::ids::kReasonUserNameEmpty;
    return 0;
}

void CAppLoginDialog::accept() {
    // A nonzero reason is appended to the general message, and returning without the base accept
    // keeps the dialog open with the fields as typed.
    if (uint32_t reason = CheckFields()) {
        ShowMessage(this, qk::ids::kMsgEntryNotSaved, MessageIcon::kExclamation,
                    Text(qk::ids::kMsgEntryNotSaved) + Text(reason));
        return;
    }
    // Written before the base class closes the dialog, so the entry is complete when exec returns.
    WriteBack();
    QDialog::accept();
}

void CAppLoginDialog::WriteBack() {
    m_entry.SetName(m_name->text().toStdString());
    m_entry.SetUserName(m_useUserName->isChecked() ? m_userName->text().toStdString() : std::string());
    // Must come before the protect flag is set at the end of this method: with the flag already
    // on, a password typed in this session would be skipped.
    if (!m_entry.HasFlag(qk::kEntryPwdProtected)) m_entry.SetPassword(TakeSecret(m_password), false);
    m_entry.SetKeySequence(m_sequence);
    uint16_t match = kMatchChoices[std::clamp(m_match->currentIndex(), 0, 3)];
    // Clears the three match bits and 0x1000 and leaves the other bits alone. With old flags
    // 0x1023 and choice 1, the mask leaves 0x0020 and the result is 0x0021.
    m_entry.SetMatchFlags(uint16_t((m_entry.MatchFlags() & ~0x1007) | match));
    // The sender compares only the program's file name unless the full path is asked for.
    m_entry.SetProgramPath(m_fullPath->isChecked() ? m_programPath : ProgramFileName(m_programPath));
    m_entry.SetWindowTitle(m_windowTitle);
    m_entry.SetInputPath(m_inputPath);
    m_entry.SetFlag(qk::kEntryAutoLogin, m_autoLogin->isChecked());
    m_entry.SetFlag(qk::kEntryUserOption, m_confirm->isChecked());
    m_entry.SetFlag(uint16_t(qk::kEntryFullProgramPath), m_fullPath->isChecked());
    // The flag is only set here, never cleared; an unticked box leaves it as it is.
    if (m_protect->isChecked()) m_entry.SetFlag(qk::kEntryPwdProtected, true);
}

}  // namespace qk::ui
