#include "wizard/RecordWizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/WindowPicker.h"
#include "docui/MessageBoxes.h"
#include "docui/ResourceText.h"
#include "generator/GeneratorControls.h"
#include "generator/PasswordGenerator.h"
#include "rsc/dialog_text_ids.h"
#include "rsc/string_ids.h"
#include "wizard/WizardSheet.h"

namespace qk::ui {

using namespace qk::wizard;

namespace {

QString Plain(uint32_t id) { return Text(id).remove(QLatin1Char('&')).remove(QLatin1Char(':')); }

QString Q(const std::optional<std::string>& s) { return s ? QString::fromStdString(*s) : QString(); }

std::optional<std::string> TextOrNone(const QString& s) {
    if (s.isEmpty()) return std::nullopt;
    return s.toStdString();
}

struct CRecordContext {
    CRecordWizardData& data;
    const CRecordWizardEnv& env;
};

class CRecordPage : public CWizardPage {
public:
    CRecordPage(int step, CRecordContext& c)
        : CWizardPage(int(RecordStepTemplate(step)), RecordStepPictures(step).large, RecordStepPictures(step).small),
          m_step(step),
          m_c(c),
          m_layout(new QVBoxLayout(this)) {}
    int Step() const { return m_step; }
    int Successor() const override {
        const int next = RecordNextStep(m_step, m_c.data);
        return next == kNoStep ? 0 : int(RecordStepTemplate(next));
    }

protected:
    void Buttons(int buttons) { Sheet()->SetButtons(buttons); }
    QLabel* Help(uint32_t id) {
        auto* label = new QLabel(Text(id), this);
        label->setWordWrap(true);
        m_layout->addWidget(label);
        return label;
    }
    QRadioButton* Radio(QButtonGroup* group, uint32_t id, int value) {
        auto* radio = new QRadioButton(Text(id), this);
        group->addButton(radio, value);
        m_layout->addWidget(radio);
        return radio;
    }
    QCheckBox* Check(uint32_t id) {
        auto* box = new QCheckBox(Text(id), this);
        m_layout->addWidget(box);
        return box;
    }
    QLineEdit* Field(uint32_t id) {
        auto* edit = new QLineEdit(this);
        edit->setAccessibleName(Plain(id));
        return edit;
    }
    void Stop(uint32_t message, MessageIcon icon = MessageIcon::kStop) { ShowMessage(this, message, icon); }

    int m_step;
    CRecordContext& m_c;
    QVBoxLayout* m_layout;
};

// Step 0: the user name.
class CPwdWiz10 final : public CRecordPage {
public:
    explicit CPwdWiz10(CRecordContext& c) : CRecordPage(kStepUserName, c), m_group(new QButtonGroup(this)) {
        Help(ids::kRecUserHelp);
        Radio(m_group, ids::kRecUseUserName, 1);
        m_user = Field(ids::kRecUserName);
        m_layout->addWidget(m_user);
        m_tab = Check(ids::kRecTabAfterUser);
        Radio(m_group, ids::kRecNoUserName, 0);
        m_layout->addStretch();
        connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
            Choose(id);
            // The user name is typed next: the keyboard follows the choice (it stayed on the radio button).
            if (id == 1) m_user->setFocus();
        });
    }
    void OnShow() override {
        Buttons(CNewPSWiz::kNext);
        const bool has = m_c.data.userName.has_value();
        m_user->setText(Q(m_c.data.userName));
        m_tab->setChecked(has && m_c.data.tabAfterUser);
        m_group->button(has ? 1 : 0)->setChecked(true);
        Choose(has ? 1 : 0);
    }
    bool OnNext() override {
        const bool use = m_group->checkedId() == 1;
        m_c.data.userName = use ? TextOrNone(m_user->text()) : std::nullopt;
        m_c.data.tabAfterUser = m_c.data.userName && m_tab->isChecked();
        return true;
    }

private:
    // "No user name" empties and disables the two controls, remembering their values.
    void Choose(int id) {
        const bool use = id == 1;
        if (!use && m_user->isEnabled()) {
            m_savedUser = m_user->text();
            m_savedTab = m_tab->isChecked();
            m_user->clear();
            m_tab->setChecked(false);
        } else if (use && !m_user->isEnabled()) {
            m_user->setText(m_savedUser);
            m_tab->setChecked(m_savedTab);
        }
        m_user->setEnabled(use);
        m_tab->setEnabled(use);
    }
    QButtonGroup* m_group;
    QLineEdit* m_user;
    QCheckBox* m_tab;
    QString m_savedUser;
    bool m_savedTab = false;
};

// Step 1: the key sequence's options; generated or typed password.
class CPwdWiz20 final : public CRecordPage {
public:
    explicit CPwdWiz20(CRecordContext& c) : CRecordPage(kStepOptions, c), m_group(new QButtonGroup(this)) {
        Help(ids::kRecOptionsHelp);
        m_tab = Check(ids::kRecTabAfterPassword);
        m_enter = Check(ids::kRecEnterAtEnd);
        Radio(m_group, ids::kRecGenerate, 1);
        Radio(m_group, ids::kRecTypePassword, 0);
        m_layout->addStretch();
    }
    void OnShow() override {
        Buttons(CNewPSWiz::kBack | CNewPSWiz::kNext);
        m_tab->setChecked(m_c.data.tabAfterPassword);
        m_enter->setChecked(m_c.data.enterAtEnd);
        m_group->button(m_c.data.generatePassword ? 1 : 0)->setChecked(true);
    }
    bool OnNext() override {
        m_c.data.tabAfterPassword = m_tab->isChecked();
        m_c.data.enterAtEnd = m_enter->isChecked();
        m_c.data.generatePassword = m_group->checkedId() == 1;
        return true;
    }

private:
    QButtonGroup* m_group;
    QCheckBox* m_tab;
    QCheckBox* m_enter;
};

// Step 2: the generator's own controls and rules, loaded from the sheet.
class CPwdWiz22 final : public CRecordPage {
public:
    explicit CPwdWiz22(CRecordContext& c) : CRecordPage(kStepGenerator, c) { Help(ids::kRecGeneratorHelp); }
    void OnShow() override {
        Buttons(CNewPSWiz::kBack | CNewPSWiz::kNext);
        if (m_controls) return;  // made on the first showing; the user's settings stay
        const CRecordWizardData& d = m_c.data;
        PwgPars p;
        p.useDigits = d.genDigits;
        p.useSymbols = d.genSymbols.has_value();
        p.SetSymbolText(d.genSymbols.value_or(""));
        p.useLetters = d.genUpper || d.genLower;
        p.letterCase = d.genUpper && d.genLower ? PwgPars::kBothCases
                       : d.genLower             ? PwgPars::kLowerOnly
                                                : PwgPars::kUpperOnly;
        p.pwLength = int32_t(d.genLength);
        m_controls = new CGeneratorControls(p, this);
        m_layout->addWidget(m_controls);
        m_layout->addStretch();
    }
    bool OnNext() override {
        // 1200 and 3429 are shown by the controls' own checks.
        const std::optional<GeneratorRequest> request = m_controls->CheckedRequest(this);
        if (!request) return false;
        const CGeneratorForm& form = m_controls->Form();
        CRecordWizardData& d = m_c.data;
        d.genDigits = form.digits;
        d.genUpper = form.letters && form.letterCase != PwgPars::kLowerOnly && form.letterCase != kNoCase;
        d.genLower = form.letters && form.letterCase != PwgPars::kUpperOnly && form.letterCase != kNoCase;
        d.genLength = uint32_t(request->length);
        d.genSymbols =
            form.symbols && !form.symbolText.empty() ? std::optional<std::string>(form.symbolText) : std::nullopt;
        d.passwordText = GeneratePassword(request->length, request->classes, request->method, request->symbols);
        return true;
    }

private:
    CGeneratorControls* m_controls = nullptr;
};

// Steps 3 and 4: the entry's name and its password.
class CPwdWizName final : public CRecordPage {
public:
    CPwdWizName(int step, CRecordContext& c) : CRecordPage(step, c) {
        Help(step == kStepNameGenerated ? ids::kRecNameHelpGenerated : ids::kRecNameHelpTyped);
        m_name = Field(ids::kRecEntryName);
        m_password = Field(ids::kRecPassword);
        m_password->setEchoMode(QLineEdit::Password);
        auto* form = new QFormLayout;
        form->addRow(Text(ids::kRecEntryName), m_name);
        form->addRow(Text(ids::kRecPassword), m_password);
        m_layout->addLayout(form);
        auto* show = Check(ids::kRecShowPassword);
        m_layout->addStretch();
        connect(show, &QCheckBox::toggled, this,
                [this](bool on) { m_password->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    }
    void OnShow() override {
        Buttons(CNewPSWiz::kBack | CNewPSWiz::kNext);
        m_name->setText(Q(m_c.data.entryName));
        if (m_c.data.passwordText)
            PutSecret(m_password, *m_c.data.passwordText);
        else
            m_password->clear();
    }
    bool OnNext() override {
        const QString name = m_name->text();
        if (name.isEmpty()) {
            Stop(ids::kMsgNameEmpty);
            return false;
        }
        if (m_c.data.folderId && m_c.env.nameUnique) {
            const std::optional<bool> unique = m_c.env.nameUnique(name.toStdString());
            if (!unique) return false;  // the database is busy: stay without a message
            if (!*unique) {
                Stop(ids::kMsgNameNotUnique, MessageIcon::kWarning);
                m_name->setFocus();
                return false;
            }
        }
        const QString password = m_password->text();
        m_c.data.passwordText = SecureBuffer(password.toStdString());
        m_c.data.entryName = name.toStdString();
        return true;
    }

private:
    QLineEdit* m_name;
    QLineEdit* m_password;
};

// Step 5: the target window now or later.
class CPwdWiz30 final : public CRecordPage {
public:
    explicit CPwdWiz30(CRecordContext& c) : CRecordPage(kStepDefineTarget, c), m_group(new QButtonGroup(this)) {
        Help(ids::kRecTargetHelp);
        Radio(m_group, ids::kRecTargetNow, 1);
        Radio(m_group, ids::kRecTargetLater, 0);
        m_layout->addStretch();
        connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { SetButtonsFor(id == 1); });
    }
    void OnShow() override {
        m_group->button(m_c.data.defineTarget ? 1 : 0)->setChecked(true);
        SetButtonsFor(m_c.data.defineTarget);
    }
    bool OnNext() override {
        Store();
        return true;
    }
    bool OnFinish() override {
        Store();
        return true;
    }

private:
    void SetButtonsFor(bool now) { Buttons(CNewPSWiz::kBack | (now ? CNewPSWiz::kNext : CNewPSWiz::kFinish)); }
    void Store() {
        const bool now = m_group->checkedId() == 1;
        m_c.data.defineTarget = now;
        m_c.data.matchFlags = now ? 3 : 0;
        if (!now) m_c.data.programPath = m_c.data.windowTitle = m_c.data.inputPath = std::nullopt;
    }
    QButtonGroup* m_group;
};

// Step 6: which properties identify the target; the two entry options.
class CPwdWiz32 final : public CRecordPage {
public:
    explicit CPwdWiz32(CRecordContext& c) : CRecordPage(kStepIdentification, c), m_group(new QButtonGroup(this)) {
        Help(ids::kRecIdentHelp);
        Radio(m_group, ids::kRecIdentProgram, 0x0001);
        Radio(m_group, ids::kRecIdentTitle, 0x0003);
        Radio(m_group, ids::kRecIdentInput, 0x0007);
        m_option1 = Check(ids::kRecIdentAutoLogin);
        m_option2 = Check(ids::kRecIdentConfirm);
        m_layout->addStretch();
    }
    void OnShow() override {
        Buttons(CNewPSWiz::kBack | CNewPSWiz::kNext);
        const uint16_t f = m_c.data.matchFlags;
        m_group->button((f & 7) == 7 ? 7 : (f & 3) == 3 ? 3 : 1)->setChecked(true);
        m_option1->setChecked(m_c.data.option1);
        m_option2->setChecked(m_c.data.option2);
    }
    bool OnNext() override {
        m_c.data.matchFlags = uint16_t(m_group->checkedId());
        m_c.data.option1 = m_option1->isChecked();
        m_c.data.option2 = m_option2->isChecked();
        return true;
    }

private:
    QButtonGroup* m_group;
    QCheckBox* m_option1;
    QCheckBox* m_option2;
};

// Step 7: the target window, picked with the mouse.
class CPwdWiz34 final : public CRecordPage {
public:
    explicit CPwdWiz34(CRecordContext& c) : CRecordPage(kStepTargetWindow, c) {
        Help(ids::kRecPickHelp);
        auto* pick = new QPushButton(Text(ids::kRecPickButton), this);
        pick->setObjectName(QStringLiteral("pick"));
        pick->setEnabled(c.env.windows != nullptr);
        m_layout->addWidget(pick, 0, Qt::AlignLeft);
        m_summary = new QPlainTextEdit(this);
        m_summary->setReadOnly(true);
        m_summary->setAccessibleName(QStringLiteral("Target window"));
        m_layout->addWidget(m_summary, 1);
        connect(pick, &QPushButton::clicked, this, &CPwdWiz34::Pick);
    }
    void OnShow() override {
        Buttons(CNewPSWiz::kBack | CNewPSWiz::kFinish);
        m_program = Q(m_c.data.programPath);
        m_title = Q(m_c.data.windowTitle);
        m_input = Q(m_c.data.inputPath);
        ShowSummary();
    }
    bool OnFinish() override {
        const uint16_t f = m_c.data.matchFlags;
        m_c.data.programPath = (f & 1) ? TextOrNone(m_program) : std::nullopt;
        m_c.data.windowTitle = (f & 2) ? TextOrNone(m_title) : std::nullopt;
        m_c.data.inputPath = (f & 4) ? TextOrNone(m_input) : std::nullopt;
        if (const uint32_t message = CheckTargetTexts(m_c.data)) {
            Stop(message);
            return false;
        }
        return true;
    }

private:
    // The picker dialog with its own pick control: the sheet stays shown, since
    // hiding a modal dialog would end its loop.
    void Pick() {
        PickedWindow picked;
        if (!RunWindowPicker(this, *m_c.env.windows, m_c.env.ownWindow, false, picked, m_c.env.resources)) return;
        m_input = QString::fromStdString(picked.inputPath);
        if (!picked.programPath.empty()) m_program = QString::fromStdString(picked.programPath);
        if (!picked.title.empty()) m_title = QString::fromStdString(picked.title);
        ShowSummary();
        window()->raise();
        window()->activateWindow();
    }
    void ShowSummary() {
        const uint16_t f = m_c.data.matchFlags;
        const QString notUsed = Text(ids::kTargetSummaryNotUsed);
        m_summary->setPlainText(Text(ids::kTargetSummaryTitle) + QStringLiteral("\n") +
                                Text(ids::kTargetSummaryProgram) + ((f & 1) ? m_program : notUsed) +
                                QStringLiteral("\n") + Text(ids::kTargetSummaryWindowTitle) +
                                ((f & 2) ? m_title : notUsed) + QStringLiteral("\n") +
                                Text(ids::kTargetSummaryInputPath) + ((f & 4) ? m_input : notUsed));
    }
    QPlainTextEdit* m_summary;
    QString m_program, m_title, m_input;
};

std::unique_ptr<CWizardPage> MakeRecordPage(int code, CRecordContext& c) {
    switch (code) {
    case 149:
        return std::make_unique<CPwdWiz10>(c);
    case 150:
        return std::make_unique<CPwdWiz20>(c);
    case 151:
        return std::make_unique<CPwdWiz22>(c);
    case 148:
        return std::make_unique<CPwdWizName>(kStepNameGenerated, c);
    case 155:
        return std::make_unique<CPwdWizName>(kStepNameTyped, c);
    case 152:
        return std::make_unique<CPwdWiz30>(c);
    case 153:
        return std::make_unique<CPwdWiz32>(c);
    default:
        return std::make_unique<CPwdWiz34>(c);
    }
}

}  // namespace

bool RunRecordWizard(CRecordWizardData& data, const CRecordWizardEnv& env, QWidget* parent) {
    CRecordContext context{data, env};
    CNewPSWiz sheet(
        Text(ids::kRecordWizardCaption), int(RecordStepTemplate(kStepUserName)),
        [&context](int code) { return MakeRecordPage(code, context); }, env.resources, parent);
    sheet.setObjectName(QStringLiteral("recordWizard"));
    if (env.running) *env.running = &sheet;
    return sheet.exec() == QDialog::Accepted;
}

}  // namespace qk::ui
