// The exterior pages (welcome, completing, cancelling, maintenance) and the licence page.
#include "WizardPages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QVBoxLayout>

#include "SetupStrings.h"
#include "WizardChoicePages.h"
#include "WizardCopyPage.h"
#include "WizardFrame.h"

namespace qk::setup {

namespace {

QLabel* BigTitle(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(14);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

QLabel* Text(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Exterior pages have no header band, as the frame hides it for them, so they carry their own
// large title. The layout comes back with that title in place, and callers append their content
// below it.
QVBoxLayout* ExteriorLayout(QWidget* page, const QString& title) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(BigTitle(title, page));
    layout->addSpacing(12);
    return layout;
}

class CWelcomePage : public CWizardPage {
public:
    explicit CWelcomePage(CWizardFrame& frame)
        : CWizardPage(frame, kPageWelcome, true, QStringLiteral("Welcome to the Quillock Setup Wizard")) {
        // Title() can be used here because the base class is fully constructed before this body
        // runs.
        auto* layout = ExteriorLayout(this, Title());
        m_version = new QLabel(this);
        QFont bold = font();
        bold.setBold(true);
        m_version->setFont(bold);
        layout->addWidget(m_version);
        layout->addSpacing(8);
        layout->addWidget(
            Text(QStringLiteral("This wizard installs Quillock on your computer.\n\n"
                                "It is recommended that you close all other programs before continuing.\n\n"
                                "Click Next to continue, or Cancel to exit Setup."),
                 this));
        layout->addStretch(1);
    }
    bool OnSetActive() override {
        // Read on activation and not in the constructor, since the pages are created before the
        // wizard runs and the state may be filled in between.
        m_version->setText(m_frame.State().versionText);
        m_frame.SetButtons(kButtonNext);
        return true;
    }
    // After the licence has been accepted once, Next goes directly to the destination page.
    // Otherwise the neighbour in the page table is the licence page.
    int OnNext() override { return m_frame.licenceAccepted ? int(kPageDestination) : kNeighbour; }

private:
    QLabel* m_version;
};

// Next is available only while the accepting choice is marked: activation offers Back alone, and
// the handlers of the two radio buttons switch Next on and off.
class CLicencePage : public CWizardPage {
public:
    explicit CLicencePage(CWizardFrame& frame)
        : CWizardPage(frame, kPageLicence, false, QStringLiteral("License Agreement"),
                      QStringLiteral("Please read the following important information before continuing.")) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 12, 20, 12);
        layout->addWidget(Text(QStringLiteral("Please read the following License Agreement. You must accept the terms "
                                              "of this agreement before continuing with the installation."),
                               this));
        m_text = new QPlainTextEdit(QString::fromUtf8(LicenceText()), this);
        m_text->setObjectName(QStringLiteral("licenceText"));
        m_text->setReadOnly(true);
        // The text cannot be selected, only read and scrolled.
        m_text->setTextInteractionFlags(Qt::NoTextInteraction);
        // The text must be able to take the focus even though it allows no interaction.
        // OnSetActive puts the focus here, and the event filter sees key presses only while the
        // text has it.
        m_text->setFocusPolicy(Qt::StrongFocus);
        m_text->installEventFilter(this);
        layout->addWidget(m_text, 1);
        m_accept = new QRadioButton(QStringLiteral("I &accept this agreement"), this);
        m_decline = new QRadioButton(QStringLiteral("I &don't accept this agreement"), this);
        m_group = new QButtonGroup(this);
        m_group->addButton(m_accept);
        m_group->addButton(m_decline);
        layout->addWidget(m_accept);
        layout->addWidget(m_decline);
        // A change of choice signals both buttons, one off and one on. Only the one switched on
        // acts, so the frame's buttons are set once and the order of the signals does not matter.
        connect(m_accept, &QRadioButton::toggled, this, [this](bool on) {
            if (on) m_frame.SetButtons(kButtonBack | kButtonNext);
        });
        connect(m_decline, &QRadioButton::toggled, this, [this](bool on) {
            if (on) m_frame.SetButtons(kButtonBack);
        });
    }
    bool OnSetActive() override {
        // Both choices cleared each time the page comes up.
        m_group->setExclusive(false);
        m_accept->setChecked(false);
        m_decline->setChecked(false);
        m_group->setExclusive(true);
        m_frame.SetButtons(kButtonBack);
        m_text->setFocus();
        return true;
    }
    int OnNext() override {
        // Reached only while Next is enabled, which means with the agreement accepted. The flag
        // lives in the frame, where the welcome and destination pages use it to pass over this
        // page.
        m_frame.licenceAccepted = true;
        return kNeighbour;
    }

protected:
    // Marking the choice goes through toggled and so enables Next as well. Once either choice is
    // marked, the condition fails and Tab goes on to its usual handling.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // While neither choice is marked, Tab in the text marks the accepting one.
        if (watched == m_text && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab && !m_accept->isChecked() && !m_decline->isChecked()) {
            m_accept->setChecked(true);
            m_accept->setFocus(Qt::TabFocusReason);
            // The key press is used up here; passed on, it would also be handled by the text.
            return true;
        }
        return CWizardPage::eventFilter(watched, event);
    }

private:
    QPlainTextEdit* m_text;
    QRadioButton *m_accept, *m_decline;
    QButtonGroup* m_group;
};

class CCompletingPage : public CWizardPage {
public:
    explicit CCompletingPage(CWizardFrame& frame)
        : CWizardPage(frame, kPageCompleting, true, QStringLiteral("Completing the Quillock Setup Wizard")) {
        auto* layout = ExteriorLayout(this, Title());
        layout->addWidget(Text(QStringLiteral("Setup has finished installing Quillock on your computer.\n\n"
                                              "Click Finish to exit Setup."),
                               this));
        layout->addSpacing(12);
        m_run = new QCheckBox(QStringLiteral("&Run Quillock now"), this);
        layout->addWidget(m_run);
        layout->addStretch(1);
    }
    bool OnSetActive() override {
        // The offer to start the program is ticked anew on each activation.
        m_run->setChecked(true);
        m_frame.SetButtons(kButtonFinish);
        return true;
    }
    // Returning true lets the frame close the dialog, whether or not the program could be started,
    // since the result of startDetached is not looked at.
    bool OnFinish() override {
        if (m_run->isChecked()) {
            const SetupState& s = m_frame.State();
            // Folder and file name are joined without a separator, so installFolder must end with
            // a slash: "/opt/q/" and "app" give "/opt/q/app". The process is detached and lives on
            // after Setup exits; the folder is also its working directory.
            QProcess::startDetached(s.installFolder + s.exeName, {}, s.installFolder);
        }
        return true;
    }
    // The default would ask for confirmation and move to the cancelling page, although the action
    // is already done.
    bool OnQueryCancel() override { return false; }

private:
    QCheckBox* m_run;
};

// Reached in two ways: from the default OnQueryCancel after a confirmed cancel, or from the copy
// page when the action returns a result other than 0. Finish is the only way out.
class CCancellingPage : public CWizardPage {
public:
    explicit CCancellingPage(CWizardFrame& frame)
        : CWizardPage(frame, kPageCancelling, true, QStringLiteral("Cancelling the Quillock Setup Wizard")) {
        auto* layout = ExteriorLayout(this, Title());
        m_text = Text({}, this);
        layout->addWidget(m_text);
        layout->addStretch(1);
    }
    bool OnSetActive() override {
        // actionResult stays at -1 until the worker has delivered a result, so a cancel before the
        // action picks the second text. A result of 3, for example, picks the first.
        m_text->setText(m_frame.actionResult > 0
                            ? QStringLiteral("Setup could not complete. Nothing has been changed on your computer.\n\n"
                                             "Click Finish to exit Setup.")
                            : QStringLiteral("Setup was cancelled before anything was changed on your computer.\n\n"
                                             "Click Finish to exit Setup."));
        m_frame.SetButtons(kButtonFinish);
        return true;
    }
    // After a failed removal the Cancel button can still be enabled. Refusing here avoids the
    // confirmation and a jump to this same page.
    bool OnQueryCancel() override { return false; }

private:
    QLabel* m_text;
};

// Stands last in the page table but is the first page shown when Run finds a state other than 0.
// Its OnNext therefore answers with page ids and never with kNeighbour.
class CMaintenancePage : public CWizardPage {
public:
    explicit CMaintenancePage(CWizardFrame& frame)
        : CWizardPage(frame, kPageMaintenance, true, QStringLiteral("Welcome to the Quillock Setup Wizard")) {
        auto* layout = ExteriorLayout(this, Title());
        m_version = new QLabel(this);
        QFont bold = font();
        bold.setBold(true);
        m_version->setFont(bold);
        layout->addWidget(m_version);
        layout->addSpacing(8);
        layout->addWidget(
            Text(QStringLiteral("Quillock is installed on your computer. What do you want to do?"), this));
        m_reinstall = new QRadioButton(QStringLiteral("&Reinstall"), this);
        m_uninstall = new QRadioButton(QStringLiteral("&Uninstall"), this);
        layout->addWidget(m_reinstall);
        layout->addWidget(m_uninstall);
        layout->addStretch(1);
    }
    bool OnSetActive() override {
        const SetupState& s = m_frame.State();
        m_version->setText(s.versionText);
        // The state found on entry limits the choice. With 2 only uninstalling is possible, with
        // kActionUpdate only reinstalling; other values leave both open, with reinstalling marked.
        if (s.state == 2) {
            m_uninstall->setChecked(true);
            m_reinstall->setEnabled(false);
        } else if (s.state == kActionUpdate) {
            m_reinstall->setChecked(true);
            m_uninstall->setEnabled(false);
        } else {
            m_reinstall->setChecked(true);
            m_reinstall->setEnabled(true);
            m_uninstall->setEnabled(true);
        }
        m_frame.SetButtons(kButtonNext);
        return true;
    }
    // Turns the choice into the action that the copy page will run. A removal goes straight there,
    // with no summary in between. A reinstallation joins the normal sequence at the menu folder,
    // past the destination page, so the install folder already in the state is kept.
    int OnNext() override {
        if (m_uninstall->isChecked()) {
            m_frame.State().state = kActionRemove;
            return kPageCopying;
        }
        m_frame.State().state = kActionUpdate;
        return kPageStartMenu;
    }

private:
    QLabel* m_version;
    QRadioButton *m_reinstall, *m_uninstall;
};

}  // namespace

// The order here is the order of Back and Next: kNeighbour means one place up or down in this
// list. A page that is inserted or moved changes its neighbours' navigation, while jumps by id
// still find their target. The caller has to take ownership; the frame does so by adding each page
// to its stack.
std::vector<CWizardPage*> CreatePages(CWizardFrame& frame) {
    return {new CWelcomePage(frame),    new CLicencePage(frame),    CreateDestinationPage(frame),
            CreateStartMenuPage(frame), CreateTasksPage(frame),     CreateReadyPage(frame),
            CreateCopyPage(frame),      new CCompletingPage(frame), new CCancellingPage(frame),
            new CMaintenancePage(frame)};
}

// One string literal with static storage, so callers must not free it. The licence page decodes it
// as UTF-8, so text added here must be in that encoding. Line breaks stand only between
// paragraphs, and the text widget wraps the rest.
const char* LicenceText() {
    return "Quillock licence agreement\n\n"
           "Copyright (c) Tarnwick. All rights reserved.\n\n"
           "You may install and use this copy of Quillock on the computers you use. You may make copies of the "
           "installation files for your own use.\n\n"
           "Quillock keeps your logins in a database file that is encrypted under your master password. Keep the "
           "password safe: nobody, not the makers either, can open the file without it.\n\n"
           "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT "
           "LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO "
           "EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER "
           "IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR "
           "THE USE OR OTHER DEALINGS IN THE SOFTWARE.\n";
}

}  // namespace qk::setup
