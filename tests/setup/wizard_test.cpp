// The setup wizard as a user meets it: the real launcher of the distribution
// folder under the test session, driven with XTest keys and clicks, its pages
// read through the accessibility bus; then the installed copy found again,
// and the removal through the uninstall entry's own command while the
// installed Quillock runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include "AccessibleTree.h"
#include "AppHarness.h"
#include "SetupRecords.h"

namespace qk::setup::test {
namespace {

using qk::test::PressKeysIn;
using qk::test::RunTool;
using qk::test::WaitUntil;

// These tests start the wizard as a separate process and see it only from outside: CWizardRun
// finds its window, reads its controls as accessible objects and sends it keys and clicks. After
// an action a test waits for the next page title or a changed control, because the wizard reacts
// in its own time. Both tests work in the real HOME and XDG folders of the session, so what one
// leaves there is visible to the other. The paths are read from the environment once, before main
// runs.
const QString kHome = qEnvironmentVariable("HOME");
// Built from kHome, so it must stay below it: constants of one source file are initialized from
// top to bottom.
const QString kInstall = kHome + QStringLiteral("/.local/opt/Quillock/");
// An unset variable gives an empty string with no fallback, and the path would then start at
// "/applications/"; the session has to set both XDG variables.
const QString kMenu = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications/");
const QString kStore = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Tarnwick/LocalMachine.ini");
const QString kAutostart = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/Quillock.desktop");

QString Distribution() { return qEnvironmentVariable("QK_BIN_DIR") + QStringLiteral("/../distribution/"); }

void Screenshot(const QString& window, const QString& name) {
    const QString folder = qEnvironmentVariable("QK_BIN_DIR") + QStringLiteral("/../test-screenshots");
    // mkpath also succeeds when the folder exists, so each call can make sure of it. The name
    // "welcome" gives setup-welcome.png.
    QDir().mkpath(folder);
    qk::test::SaveScreenshot(window, folder + QStringLiteral("/setup-") + name + QStringLiteral(".png"));
}

// One run of the wizard (the launcher, or the uninstall command).
class CWizardRun {
public:
    // The first element is the program and the rest are its arguments, which suits both the
    // launcher alone and the split uninstall command. The checks are EXPECT because a fatal
    // assertion can't be used in a constructor; without a window m_window stays empty and the
    // later steps fail.
    explicit CWizardRun(const QStringList& command) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUILLOCK_SETUP_SCOPE"), QStringLiteral("user"));
        m_process.setProcessEnvironment(env);
        // The wizard's own output goes straight to the test's output, where it helps to explain a
        // failure.
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(command.first(), command.mid(1));
        EXPECT_TRUE(m_process.waitForStarted());
        EXPECT_TRUE(WaitUntil([&] {
            const QStringList windows =
                qk::test::VisibleWindows(m_process.processId(), QStringLiteral("TARNWICK Setup Wizard"));
            if (!windows.isEmpty()) m_window = windows.first();
            return !m_window.isEmpty();
        })) << "no wizard window";
    }
    // A failed ASSERT leaves the test early with the wizard still open. Killing it here keeps it
    // from standing in the way of the next run.
    ~CWizardRun() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    const QString& Window() const { return m_window; }
    // Reads the objects afresh at each call, so a list kept from before a click says nothing about
    // the page after it.
    std::vector<AccessibleNode> Objects() const { return ShowingObjects(m_process.processId()); }
    // Waits until an object with this name shows (a page title, a message).
    bool WaitFor(const QString& name, const QString& role = {}) {
        return WaitUntil([&] { return Find(Objects(), role, name) != nullptr; }, std::chrono::seconds(20));
    }
    AccessibleNode Node(const QString& role, const QString& name) const {
        // Find returns a pointer into this list, so the list needs a name and the node is copied
        // before it goes. A control that isn't there gives a default node and no error; wait for
        // the page before reading from it.
        const auto nodes = Objects();
        const AccessibleNode* node = Find(nodes, role, name);
        return node ? *node : AccessibleNode{};
    }
    // A real pointer click in the middle of the named control.
    void Click(const QString& role, const QString& name) {
        AccessibleNode node;
        // A page can show before its controls are enabled or laid out, and a click then would be
        // lost. The ASSERT leaves Click alone, not the calling test, so the test runs on to its
        // next check.
        ASSERT_TRUE(WaitUntil([&] {
            node = Node(role, name);
            return node.enabled && node.extents.width() > 0;
        })) << "no enabled "
            << role.toStdString() << " " << name.toStdString();
        const QPoint at = node.extents.center();
        // --sync waits until the window is active, so another window can't take the click. Moving
        // and clicking go in one command, with nothing in between to shift the pointer.
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_window});
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                            QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    }
    void Keys(const QString& keys) { PressKeysIn(m_window, keys); }
    int WaitExit() {
        // The two negative results, -1000 for a wizard that doesn't end within 30 seconds and
        // -2000 for a crash, lie outside 0 to 255 and can't be mistaken for a real exit code.
        if (!m_process.waitForFinished(30000)) {
            Screenshot({}, QStringLiteral("failure"));  // what held the wizard up
            for (const AccessibleNode& node : Objects())
                std::fprintf(stderr, "  %s '%s'\n", qPrintable(node.role), qPrintable(node.name));
            return -1000;
        }
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -2000;
    }
    qint64 Pid() const { return m_process.processId(); }

private:
    QProcess m_process;
    // Found once in the constructor and used for keys, clicks and screenshots. It stays the main
    // window even while a message box is open.
    QString m_window;
};

const QString kButton = QStringLiteral("push button");
const QString kNext = QStringLiteral("Next >");
const QString kBack = QStringLiteral("< Back");

QString SummaryText(const CWizardRun& run) {
    // The result is also empty while the page is still being built, so callers wait for text
    // before they compare it.
    for (const AccessibleNode& node : run.Objects())
        if (node.name == QLatin1String("Summary")) return node.text;
    return {};
}

// The process running the program at `path`, 0 when none.
qint64 ProcessOf(const QString& path) {
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        // /proc also holds folders such as "sys"; they convert to 0 and are skipped.
        if (pid.toLongLong() <= 0) continue;
        // Linux adds " (deleted)" to this link once the file has been removed, so a process still
        // running a replaced program doesn't match the path. A link that can't be read gives an
        // empty target and doesn't match either.
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == path) return pid.toLongLong();
    }
    return 0;
}

// A process that has ended may stay a zombie until whoever inherited it reaps it.
bool Alive(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    // The program name stands in brackets and may itself contain spaces or brackets, so the last
    // ")" is the one to look for. In "42 (Quillock) S 1" it is at position 12 and the state letter
    // at 14. Z is a zombie and X a dead process; both count as ended.
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line[close + 2] != 'Z' && line[close + 2] != 'X';
}

TEST(SetupWizardTest, InstallFromTheDistributionThenRemoveWhileQuillockRuns) {
    ASSERT_TRUE(QFileInfo::exists(Distribution() + QStringLiteral("install")));
    // The desktop shortcut checked after the installation needs this folder, so it is made before
    // the wizard starts.
    ASSERT_TRUE(QDir().mkpath(kHome + QStringLiteral("/Desktop")));
    {
        CWizardRun run({Distribution() + QStringLiteral("install")});
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Welcome to the Quillock Setup Wizard")));
        EXPECT_TRUE(run.WaitFor(QStringLiteral("Quillock 2.5.2")));
        EXPECT_FALSE(run.Node(kButton, kBack).enabled);
        Screenshot(run.Window(), QStringLiteral("welcome"));
        run.Click(kButton, kNext);

        // Licence: no choice marked, Next off; the first Tab in the text marks "accept".
        ASSERT_TRUE(run.WaitFor(QStringLiteral("License Agreement")));
        EXPECT_FALSE(run.Node(kButton, kNext).enabled);
        EXPECT_FALSE(run.Node(QStringLiteral("radio button"), QStringLiteral("I accept this agreement")).checked);
        run.Keys(QStringLiteral("Tab"));
        ASSERT_TRUE(WaitUntil([&] {
            return run.Node(QStringLiteral("radio button"), QStringLiteral("I accept this agreement")).checked;
        }));
        EXPECT_TRUE(run.Node(kButton, kNext).enabled);
        // Refusing turns Next off again, and Alt+A then accepts by keyboard, so both directions
        // and both ways of input are covered.
        run.Click(QStringLiteral("radio button"), QStringLiteral("I don't accept this agreement"));
        ASSERT_TRUE(WaitUntil([&] { return !run.Node(kButton, kNext).enabled; }));
        run.Keys(QStringLiteral("alt+a"));
        ASSERT_TRUE(WaitUntil([&] { return run.Node(kButton, kNext).enabled; }));
        Screenshot(run.Window(), QStringLiteral("licence"));
        run.Click(kButton, kNext);

        // Once accepted, the licence page is skipped both ways.
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Select Destination Directory")));
        EXPECT_EQ(run.Node(QStringLiteral("text"), QStringLiteral("Installation folder")).text, kInstall);
        Screenshot(run.Window(), QStringLiteral("destination"));
        run.Click(kButton, kBack);
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Welcome to the Quillock Setup Wizard")));
        run.Keys(QStringLiteral("alt+n"));
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Select Destination Directory")));
        run.Click(kButton, kNext);

        // No menu folder: the summary leaves it out.
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Select Applications Menu Folder")));
        Screenshot(run.Window(), QStringLiteral("menu-folder"));
        run.Click(QStringLiteral("check box"), QStringLiteral("Don't create an applications menu folder"));
        // The disabled field proves that the wizard has taken in the click. Going on at once could
        // leave the page with the old choice.
        ASSERT_TRUE(
            WaitUntil([&] { return !run.Node(QStringLiteral("text"), QStringLiteral("Menu folder")).enabled; }));
        run.Click(kButton, kNext);
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Select Additional Tasks")));
        Screenshot(run.Window(), QStringLiteral("tasks"));
        run.Click(kButton, kNext);
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Ready to Install")));
        ASSERT_TRUE(WaitUntil([&] { return !SummaryText(run).isEmpty(); }));
        // An exact comparison, so a menu section left in by mistake would fail it. Both additional
        // tasks are listed without a click on their page: they are on by default.
        EXPECT_EQ(SummaryText(run),
                  QStringLiteral("Destination directory\n      %1\n\nAdditional tasks:\n"
                                 "      Create shortcut on the Desktop\n      Run at session startup\n")
                      .arg(kInstall));
        run.Click(kButton, kBack);
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Select Additional Tasks")));
        run.Click(kButton, kBack);
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Select Applications Menu Folder")));
        // The second click on the same box clears it again. The summary must then be built anew
        // from the changed choice and show the default folder name.
        run.Click(QStringLiteral("check box"), QStringLiteral("Don't create an applications menu folder"));
        ASSERT_TRUE(WaitUntil([&] { return run.Node(QStringLiteral("text"), QStringLiteral("Menu folder")).enabled; }));
        run.Click(kButton, kNext);
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Select Additional Tasks")));
        run.Click(kButton, kNext);
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Ready to Install")));
        ASSERT_TRUE(WaitUntil([&] {
            return SummaryText(run).contains(QStringLiteral("Applications menu folder:\n      Quillock\n"));
        })) << SummaryText(run).toStdString();
        Screenshot(run.Window(), QStringLiteral("ready"));
        run.Click(kButton, kNext);

        // The copy runs on the worker; the completion page follows; Finish starts the program.
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Completing the Quillock Setup Wizard")));
        EXPECT_TRUE(run.Node(QStringLiteral("check box"), QStringLiteral("Run Quillock now")).checked);
        Screenshot(run.Window(), QStringLiteral("completing"));
        run.Click(kButton, QStringLiteral("Finish"));
        EXPECT_EQ(run.WaitExit(), 0);
    }
    // What the installation left: files, log, shortcuts, autostart and uninstall entry.
    EXPECT_TRUE(QFileInfo(kInstall + QStringLiteral("Quillock")).isExecutable());
    for (const char* name : {"libQkoRscEN.so", "libhookmod.so", "libwinexe.so", "quillock-cli", "version",
                             "libsetup.so", "quillock-rundll", "Setup.ini"})
        EXPECT_TRUE(QFileInfo::exists(kInstall + QLatin1String(name))) << name;
    EXPECT_TRUE(QFileInfo::exists(kHome + QStringLiteral("/Desktop/Quillock.desktop")));
    EXPECT_TRUE(QFileInfo::exists(kMenu + QStringLiteral("Quillock/Quillock.desktop")));
    EXPECT_TRUE(QFileInfo::exists(kAutostart));
    // Kept until the end of the test: the reinstallation is compared with it, and its command
    // starts the removal.
    const auto entry = CUninstallStore(kStore, QStringLiteral("Kwel")).Read();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->displayName, QStringLiteral("Quillock 2.5.2"));

    // "Run Quillock now" started the installed program, with its tray icon.
    qint64 quillock = 0;
    // The assignment inside the condition keeps the process number, which later shows that this
    // very process was stopped.
    ASSERT_TRUE(WaitUntil([&] { return (quillock = ProcessOf(kInstall + QStringLiteral("Quillock"))) != 0; }));
    ASSERT_TRUE(WaitUntil([&] { return !qk::test::TrayIconWindow(quillock).isEmpty(); }, std::chrono::seconds(30)));

    // Started again, the wizard opens on the maintenance page; Escape asks, Yes cancels.
    {
        CWizardRun run({Distribution() + QStringLiteral("install")});
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Reinstall"), QStringLiteral("radio button")));
        EXPECT_TRUE(run.Node(QStringLiteral("radio button"), QStringLiteral("Reinstall")).checked);
        EXPECT_TRUE(run.Node(QStringLiteral("radio button"), QStringLiteral("Uninstall")).enabled);
        Screenshot(run.Window(), QStringLiteral("maintenance"));
        run.Keys(QStringLiteral("Escape"));
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Are you sure you want to quit the Setup Wizard?")));
        run.Click(kButton, QStringLiteral("Yes"));
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Cancelling the Quillock Setup Wizard")));
        Screenshot(run.Window(), QStringLiteral("cancelling"));
        run.Click(kButton, QStringLiteral("Finish"));
        // A process can hand on only the low eight bits of its exit code: 1223 less 4 times 256 is
        // 199.
        EXPECT_EQ(run.WaitExit(), 1223 & 0xFF);  // cancelled
    }
    EXPECT_TRUE(QFileInfo::exists(kInstall + QStringLiteral("Setup.ini")));

    // Reinstall (update): Back from the menu page returns to the maintenance page, which now
    // allows only Reinstall; the running program is stopped first and started again at the end.
    {
        CWizardRun run({Distribution() + QStringLiteral("install")});
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Reinstall"), QStringLiteral("radio button")));
        run.Click(kButton, kNext);
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Select Applications Menu Folder")));
        run.Click(kButton, kBack);
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Reinstall"), QStringLiteral("radio button")));
        ASSERT_TRUE(
            WaitUntil([&] { return !run.Node(QStringLiteral("radio button"), QStringLiteral("Uninstall")).enabled; }));
        EXPECT_TRUE(run.Node(QStringLiteral("radio button"), QStringLiteral("Reinstall")).checked);
        run.Click(kButton, kNext);
        // The destination page is not among these: a reinstallation goes to the folder already in
        // use.
        for (const char* title : {"Select Applications Menu Folder", "Select Additional Tasks", "Ready to Install"}) {
            ASSERT_TRUE(run.WaitFor(QLatin1String(title)));
            run.Click(kButton, kNext);
        }
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Completing the Quillock Setup Wizard")));
        // Stopped with "/u" before its files were replaced (its last moments may still run).
        EXPECT_TRUE(WaitUntil([&] { return !Alive(quillock); }));
        run.Click(kButton, QStringLiteral("Finish"));
        EXPECT_EQ(run.WaitExit(), 0);
    }
    // The same folder must give the same command, so an entry recorded before the update still
    // works after it.
    EXPECT_EQ(CUninstallStore(kStore, QStringLiteral("Kwel")).Read()->uninstallString, entry->uninstallString);
    ASSERT_TRUE(WaitUntil([&] { return (quillock = ProcessOf(kInstall + QStringLiteral("Quillock"))) != 0; }));
    ASSERT_TRUE(WaitUntil([&] { return !qk::test::TrayIconWindow(quillock).isEmpty(); }, std::chrono::seconds(30)));

    // The uninstall entry's own command: the installed copy, Uninstall only.
    {
        // The block closes the file, so its content is on disk before the removal starts.
        QFile database(kInstall + QStringLiteral("Default.pwd"));
        ASSERT_TRUE(database.open(QIODevice::WriteOnly));
        database.write("the user's logins");
    }
    {
        // splitCommand takes off the quotes and gives two elements, the runner's path and
        // "library,RemoveOnly"; the constructor starts the first with the second as its argument.
        CWizardRun run(QProcess::splitCommand(entry->uninstallString));
        ASSERT_TRUE(run.WaitFor(QStringLiteral("Uninstall"), QStringLiteral("radio button")));
        EXPECT_TRUE(run.Node(QStringLiteral("radio button"), QStringLiteral("Uninstall")).checked);
        EXPECT_FALSE(run.Node(QStringLiteral("radio button"), QStringLiteral("Reinstall")).enabled);
        run.Click(kButton, kNext);
        // The running Quillock is asked to quit with "/u"; the wizard ends without a completion page.
        EXPECT_EQ(run.WaitExit(), 0);
    }
    EXPECT_TRUE(WaitUntil([&] { return !Alive(quillock); }));
    // Hidden entries and folders are listed as well, so a forgotten log or subfolder would show up
    // beside the database.
    EXPECT_EQ(QDir(kInstall).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Default.pwd")});
    EXPECT_FALSE(QFileInfo::exists(kHome + QStringLiteral("/Desktop/Quillock.desktop")));
    EXPECT_FALSE(QFileInfo::exists(kMenu + QStringLiteral("Quillock")));
    EXPECT_FALSE(QFileInfo::exists(kAutostart));
    EXPECT_FALSE(CUninstallStore(kStore, QStringLiteral("Kwel")).Read());
}

// The wizard accepts the impossible folder on its destination page, and the failure comes when the
// installation starts. That leads through the error report, the cancellation page and the exit
// code.
TEST(SetupWizardTest, AFailedInstallationShowsTheErrorReportThenTheCancellationPage) {
    // A file where a folder of the path should be: creating the folder fails.
    const QString blocker = kHome + QStringLiteral("/blocker");
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString folder = blocker + QStringLiteral("/Quillock/");
    CWizardRun run({Distribution() + QStringLiteral("install")});
    ASSERT_TRUE(run.WaitFor(QStringLiteral("Welcome to the Quillock Setup Wizard")));
    run.Keys(QStringLiteral("alt+n"));
    ASSERT_TRUE(run.WaitFor(QStringLiteral("License Agreement")));
    run.Keys(QStringLiteral("alt+a"));
    ASSERT_TRUE(WaitUntil([&] { return run.Node(kButton, kNext).enabled; }));
    run.Click(kButton, kNext);
    ASSERT_TRUE(run.WaitFor(QStringLiteral("Select Destination Directory")));
    // The click gives the field the focus and Ctrl+A marks the default path, so typing replaces it
    // instead of adding to it.
    run.Click(QStringLiteral("text"), QStringLiteral("Installation folder"));
    run.Keys(QStringLiteral("ctrl+a"));
    RunTool(QStringLiteral("xdotool"),
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), folder});
    // The typed keys reach the wizard one by one. Next before the last of them would install into
    // a shortened path.
    ASSERT_TRUE(WaitUntil(
        [&] { return run.Node(QStringLiteral("text"), QStringLiteral("Installation folder")).text == folder; }));
    run.Click(kButton, kNext);
    for (const char* title : {"Select Applications Menu Folder", "Select Additional Tasks", "Ready to Install"}) {
        ASSERT_TRUE(run.WaitFor(QLatin1String(title)));
        run.Click(kButton, kNext);
    }
    // The internal error report (dialog 118): module 3, the failing check, the status.
    QString report;
    ASSERT_TRUE(WaitUntil([&] {
        // The report is recognized by the start of its text, because its line number can't be
        // known beforehand.
        for (const AccessibleNode& node : run.Objects())
            if (node.text.startsWith(QStringLiteral("TARNWICK Setup Wizard v2.0 - Quillock"))) report = node.text;
        return !report.isEmpty();
    }));
    // The search starts at "\n", so it matches whether or not the accessible text keeps the "\r"
    // of the message.
    EXPECT_TRUE(report.contains(QStringLiteral("\nModule number 3, line number "))) << report.toStdString();
    EXPECT_TRUE(report.endsWith(QStringLiteral(", status 0x00000014."))) << report.toStdString();  // ENOTDIR
    EXPECT_TRUE(run.Node(kButton, QStringLiteral("Support web page")).enabled);
    const QStringList dialogs = qk::test::VisibleWindows(run.Pid(), QStringLiteral("Error"));
    // The picture is an extra: a dialog window that isn't found under this title doesn't fail the
    // test.
    if (!dialogs.isEmpty()) Screenshot(dialogs.first(), QStringLiteral("error-report"));
    run.Click(kButton, QStringLiteral("OK"));
    ASSERT_TRUE(run.WaitFor(QStringLiteral("Cancelling the Quillock Setup Wizard")));
    EXPECT_TRUE(
        run.WaitFor(QStringLiteral("Setup could not complete. Nothing has been changed on your computer.\n\n"
                                   "Click Finish to exit Setup.")));
    run.Click(kButton, QStringLiteral("Finish"));
    // The status of the failed step is also the exit code: 0x14 in the report is 20 here.
    EXPECT_EQ(run.WaitExit(), 20);
    // Rolled back: no entry, no shortcut, no autostart entry.
    EXPECT_FALSE(CUninstallStore(kStore, QStringLiteral("Kwel")).Read());
    EXPECT_FALSE(QFileInfo::exists(kHome + QStringLiteral("/Desktop/Quillock.desktop")));
    EXPECT_FALSE(QFileInfo::exists(kAutostart));
    EXPECT_TRUE(QFileInfo(blocker).isFile());
}

}  // namespace
}  // namespace qk::setup::test

int main(int argc, char** argv) {
    // A core application is enough, since the windows belong to the wizard's process. It is
    // created before the tests run and outlives them.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
