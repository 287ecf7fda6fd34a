/*
 * Lets the user choose where and how to install, and writes the answers into the SetupState that
 * the frame shares with its pages. Each page fills its widgets from that state in OnSetActive. The
 * editing pages write back when the user leaves, and the last one only turns the state into
 * readable text. OnBack and OnNext answer with kStay, kNeighbour or a page id, which the frame
 * turns into the next page to show. Pages never call each other; the state object and those
 * answers are their only link.
 */
#include "WizardChoicePages.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include "SafePaths.h"
#include "SetupStrings.h"
#include "WizardFrame.h"

namespace qk::setup {

namespace {

QVBoxLayout* InteriorLayout(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 12, 20, 12);
    return layout;
}

QLabel* Text(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Field and tree are tied one way: picking a folder in the tree rewrites the field, while typing
// leaves the tree alone. The field is what OnNext reads, so the tree is only a help for filling
// it.
class CDestinationPage : public CWizardPage {
public:
    explicit CDestinationPage(CWizardFrame& frame)
        : CWizardPage(frame, kPageDestination, false, QStringLiteral("Select Destination Directory"),
                      QStringLiteral("Where should Quillock be installed?")) {
        auto* layout = InteriorLayout(this);
        layout->addWidget(Text(
            QStringLiteral("Select the folder where you would like Quillock to be installed, then click Next."), this));
        m_folder = new QLineEdit(this);
        m_folder->setObjectName(QStringLiteral("installFolder"));
        m_folder->setAccessibleName(QStringLiteral("Installation folder"));
        layout->addWidget(m_folder);
        m_model = new QFileSystemModel(this);
        m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
        m_model->setRootPath(QStringLiteral("/"));
        m_tree = new QTreeView(this);
        m_tree->setModel(m_model);
        // Column 0 holds the folder name. The model's other columns are hidden, so the tree looks
        // like a plain folder list.
        for (int column = 1; column < m_model->columnCount(); ++column) m_tree->hideColumn(column);
        m_tree->header()->hide();
        layout->addWidget(m_tree, 1);
        connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
            if (index.isValid()) m_folder->setText(NormalFolder(m_model->filePath(index)));
        });
    }
    bool OnSetActive() override {
        // Reloading from the state drops text that was typed but not confirmed with Next, because
        // OnBack does not store the field.
        m_folder->setText(m_frame.State().installFolder);
        // The tree opens down to the deepest existing folder on the way.
        QString folder = WithoutSlash(m_frame.State().installFolder);
        while (!QFileInfo(folder).isDir() && folder != QStringLiteral("/")) folder = QFileInfo(folder).absolutePath();
        // Walks from that folder up to the root and expands each step. With "/opt/a/b" where only
        // "/opt" exists, the loop above climbs to "/opt", and this one expands "/opt" and then
        // "/". The test stands after the expand so that the root is opened too.
        for (QString step = folder;; step = QFileInfo(step).absolutePath()) {
            m_tree->expand(m_model->index(step));
            if (step == QStringLiteral("/")) break;
        }
        // Scrolling does not change the current index, so the currentChanged handler does not
        // replace the field's text with the existing ancestor.
        const QModelIndex at = m_model->index(folder);
        if (at.isValid()) m_tree->scrollTo(at);
        m_frame.SetButtons(kButtonBack | kButtonNext);
        return true;
    }
    // Once the licence is accepted, Back jumps over its page to the welcome page. This mirrors
    // CWelcomePage::OnNext, which skips the licence in the other direction.
    int OnBack() override { return m_frame.licenceAccepted ? int(kPageWelcome) : kNeighbour; }
    int OnNext() override {
        const QString folder = NormalFolder(QDir::fromNativeSeparators(m_folder->text().trimmed()));
        const SetupEnvironment& env = m_frame.Engine().Environment();
        // The empty test looks at the typed text and not at the normalised folder, so a blank
        // field is refused whatever NormalFolder makes of it. A refusal shows the text as typed
        // and leaves the state unchanged.
        if (m_folder->text().trimmed().isEmpty() || !IsAcceptableInstallFolder(env, folder)) {
            m_frame.Ui().Ask(FormatString(text::kUnsafeFolder, {m_folder->text()}), Buttons::kOk);
            return kStay;
        }
        m_frame.State().installFolder = folder;
        return kNeighbour;
    }

private:
    QLineEdit* m_folder;
    QFileSystemModel* m_model;
    QTreeView* m_tree;
};

// Choosing a list entry copies its name into the field, and OnNext reads only the field. A name
// that is not in the list can therefore be typed as well.
class CStartMenuPage : public CWizardPage {
public:
    explicit CStartMenuPage(CWizardFrame& frame)
        : CWizardPage(frame, kPageStartMenu, false, QStringLiteral("Select Applications Menu Folder"),
                      QStringLiteral("Where should Setup place the program's shortcuts?")) {
        auto* layout = InteriorLayout(this);
        layout->addWidget(Text(QStringLiteral("Select the applications menu folder in which you would like Setup to "
                                              "create the program's shortcuts, then click Next."),
                               this));
        m_name = new QLineEdit(this);
        m_name->setObjectName(QStringLiteral("menuFolder"));
        m_name->setAccessibleName(QStringLiteral("Menu folder"));
        layout->addWidget(m_name);
        m_list = new QListWidget(this);
        layout->addWidget(m_list, 1);
        m_none = new QCheckBox(QStringLiteral("&Don't create an applications menu folder"), this);
        layout->addWidget(m_none);
        connect(m_list, &QListWidget::currentTextChanged, this, [this](const QString& text) {
            // Clearing the list can report an empty current text, which must not wipe the name in
            // the field.
            if (!text.isEmpty()) m_name->setText(text);
        });
        connect(m_none, &QCheckBox::toggled, this, [this](bool on) {
            m_name->setEnabled(!on);
            m_list->setEnabled(!on);  // greys the names too
        });
    }
    bool OnSetActive() override {
        const SetupState& s = m_frame.State();
        // The list is read anew on each visit, so old entries have to go first or they would show
        // twice. The stored name is set after the list is filled, so it has the last word on the
        // field.
        m_list->clear();
        const QStringList folders = QDir(m_frame.Engine().Environment().programsFolder)
                                        .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        m_list->addItems(folders);
        m_name->setText(s.startMenuFolder);
        // toggled fires only on a change. When the box is already clear nothing is signalled,
        // which is fine because field and list start out enabled.
        m_none->setChecked(!s.startMenuShortcuts);
        m_frame.SetButtons(kButtonBack | kButtonNext);
        return true;
    }
    // An update enters the wizard's sequence here from the maintenance page, so Back must return
    // there and not to the destination page.
    int OnBack() override { return m_frame.State().state == kActionUpdate ? int(kPageMaintenance) : kNeighbour; }
    int OnNext() override {
        SetupState& s = m_frame.State();
        // Cleaning comes before the checks so that hidden climbs show up: "a/../../b" becomes
        // "../b" and is refused, while "a/../b" becomes "b" and passes. Nested names such as
        // "Tools/Quillock" pass too; empty, "." and absolute names do not.
        const QString name = QDir::cleanPath(m_name->text().trimmed());
        s.startMenuShortcuts = !m_none->isChecked();
        if (s.startMenuShortcuts && (name.isEmpty() || name == QStringLiteral(".") || name.startsWith(u'/') ||
                                     name.startsWith(QStringLiteral("..")))) {
            m_frame.Ui().Ask(FormatString(text::kUnsafeFolder, {m_name->text()}), Buttons::kOk);
            return kStay;
        }
        // With the box ticked the field is neither checked nor stored, so the earlier folder name
        // survives and is shown again on a later visit.
        if (s.startMenuShortcuts) s.startMenuFolder = name;
        return kNeighbour;
    }

private:
    QLineEdit* m_name;
    QListWidget* m_list;
    QCheckBox* m_none;
};

class CTasksPage : public CWizardPage {
public:
    explicit CTasksPage(CWizardFrame& frame)
        : CWizardPage(frame, kPageTasks, false, QStringLiteral("Select Additional Tasks"),
                      QStringLiteral("Which additional tasks should be performed?")) {
        auto* layout = InteriorLayout(this);
        layout->addWidget(Text(QStringLiteral("Select the additional tasks you would like Setup to perform while "
                                              "installing Quillock, then click Next."),
                               this));
        m_desktop = new QCheckBox(QStringLiteral("Create a &desktop shortcut"), this);
        m_startup = new QCheckBox(QStringLiteral("&Start Quillock with the session"), this);
        layout->addWidget(m_desktop);
        layout->addWidget(m_startup);
        layout->addStretch(1);
        // The desktop has no Quick Launch bar: no box for it.
    }
    bool OnSetActive() override {
        m_desktop->setChecked(m_frame.State().desktopShortcut);
        m_startup->setChecked(m_frame.State().runAtStartup);
        m_frame.SetButtons(kButtonBack | kButtonNext);
        return true;
    }
    int OnBack() override {
        // Unlike the folder pages, this one stores on Back as well. Every state of two checkboxes
        // is valid, so there is nothing to refuse.
        Store();
        return kNeighbour;
    }
    int OnNext() override {
        Store();
        return kNeighbour;
    }

private:
    void Store() {
        m_frame.State().desktopShortcut = m_desktop->isChecked();
        m_frame.State().runAtStartup = m_startup->isChecked();
    }
    QCheckBox *m_desktop, *m_startup;
};

// Shows what the state holds now. The text is rebuilt on each activation, so changes made after
// going Back appear in it.
class CReadyPage : public CWizardPage {
public:
    explicit CReadyPage(CWizardFrame& frame)
        : CWizardPage(frame, kPageReady, false, QStringLiteral("Ready to Install"),
                      QStringLiteral("Setup is now ready to begin installing Quillock on your computer.")) {
        auto* layout = InteriorLayout(this);
        layout->addWidget(Text(QStringLiteral("Click Next to continue with the installation, or click Back if you "
                                              "want to review or change any settings."),
                               this));
        m_summary = new QPlainTextEdit(this);
        m_summary->setObjectName(QStringLiteral("summary"));
        m_summary->setAccessibleName(QStringLiteral("Summary"));
        m_summary->setReadOnly(true);
        layout->addWidget(m_summary, 1);
    }
    bool OnSetActive() override {
        const SetupState& s = m_frame.State();
        QString summary = FormatString(text::kSummaryFolder, {s.installFolder});
        if (s.startMenuShortcuts) summary += FormatString(text::kSummaryStartMenu, {s.startMenuFolder});
        // The heading for the tasks is added only if at least one task line will follow it.
        if (s.desktopShortcut || s.quickLaunchShortcut || s.runAtStartup) {
            summary += SetupString(text::kSummaryTasks);
            if (s.desktopShortcut) summary += SetupString(text::kSummaryDesktop);
            if (s.quickLaunchShortcut) summary += SetupString(text::kSummaryQuickLaunch);
            if (s.runAtStartup) summary += SetupString(text::kSummaryStartup);
        }
        // Line ends are reduced to a single "\n" before the text goes to the widget, so that a
        // "\r\n" in the setup strings counts as one break.
        m_summary->setPlainText(summary.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        m_frame.SetButtons(kButtonBack | kButtonNext);
        return true;
    }
    int OnNext() override {
        // The action starts as soon as the next page comes up, so Cancel is disabled first.
        // SetButtons does not touch Cancel, so it stays disabled from here on.
        m_frame.CancelToClose();
        return kNeighbour;
    }

private:
    QPlainTextEdit* m_summary;
};

}  // namespace

// The pages are created without a parent. The frame's stacked widget takes ownership when the
// constructor adds them.
CWizardPage* CreateDestinationPage(CWizardFrame& frame) { return new CDestinationPage(frame); }
CWizardPage* CreateStartMenuPage(CWizardFrame& frame) { return new CStartMenuPage(frame); }
CWizardPage* CreateTasksPage(CWizardFrame& frame) { return new CTasksPage(frame); }
CWizardPage* CreateReadyPage(CWizardFrame& frame) { return new CReadyPage(frame); }

}  // namespace qk::setup
