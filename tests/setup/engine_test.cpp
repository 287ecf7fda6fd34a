// The setup engine on real files in a private root: install, update and
// remove with every file, entry and log key; rollback; planted log entries;
// the "/u" rules; files in use; an older generation's installation.
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "SafePaths.h"
#include "SetupFixture.h"
#include "SetupRecords.h"
#include "SetupStrings.h"

namespace qk::setup::test {
namespace {

// Each engine test prepares files below the fixture's root, lets Discover or Run work on them, and
// then compares the disk, the log, the uninstall store and the recorded questions with what it
// expects. Snapshot maps taken before and after a run prove that nothing else changed, once
// entries known to differ are erased from both. m_env, m_ui and m_progress live through a whole
// test, so answers, questions and positions of an earlier run stay until the test clears them. The
// path and runner tests at the end need no fixture. Read gives "<missing>" for a file it can't
// open, so a lost file differs from an empty one.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Worked out at each call, not kept in a constant: Qt reads XDG_CONFIG_HOME every time it is
// asked, so the path follows the configuration folder in force while the test runs.
QString AutostartPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/Quillock.desktop");
}

using SetupEngineTest = SetupFixture;

// State 0 from discovery means that no installation was found. The rest follows one installation
// through the folder, the log, the desktop entries, the uninstall store and the progress sink, in
// that order.
TEST_F(SetupEngineTest, InstallRecordsEveryFileShortcutEntryAndLogKey) {
    SetupState s = Discover();
    EXPECT_EQ(s.state, 0);
    EXPECT_EQ(s.versionText, QStringLiteral("Quillock 2.5.2"));
    EXPECT_EQ(s.sourceSubfolder, QStringLiteral("Program/"));
    ASSERT_EQ(Run(kActionInstall), 0) << m_ui.reports.join(u'\n').toStdString();

    // Every file of Program/, the library and the runner, nothing else but the log.
    const QStringList expected{QStringLiteral("Quillock"),       QStringLiteral("guide.pdf"),
                               QStringLiteral("libQkoRscEN.so"), QStringLiteral("quillock.svg"),
                               QStringLiteral("version"),        QStringLiteral("libsetup.so"),
                               QLatin1String(kRunnerName)};
    // Hidden files are listed too, so a temporary file left behind under a dot name would fail the
    // comparison.
    QStringList installed = QDir(m_install).entryList(QDir::Files | QDir::Hidden);
    // QDir has its own sort order, so both lists are sorted again by the same rule. Only the set
    // of names counts here; the order of `expected` matters further down, where position i must
    // match the key "File" + i.
    installed.sort();
    // Setup.ini is in the folder but not in `expected`, because the log doesn't list itself among
    // its files.
    QStringList wanted = expected + QStringList{QStringLiteral("Setup.ini")};
    wanted.sort();
    EXPECT_EQ(installed, wanted);
    for (const QString& name : {QStringLiteral("libQkoRscEN.so"), QStringLiteral("version")})
        EXPECT_EQ(Read(m_install + name), Read(m_dist + QStringLiteral("Program/") + name));
    EXPECT_TRUE(QFileInfo(m_install + QStringLiteral("Quillock")).isExecutable());

    auto log = Log();
    EXPECT_EQ(log->value("Files/Folder").toString(), m_install);
    // Base is the deepest folder that existed before the run. Here that is .local/, because opt/
    // and Quillock/ below it are created by the installation; removal may take away folders below
    // Base but not Base itself.
    EXPECT_EQ(log->value("Files/Base").toString(), ResolvedFolder(Root()) + QStringLiteral("home/.local/"));
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(log->value(QStringLiteral("Files/File%1").arg(i)).toString(), expected[i]) << i;
    // Seven files take File0 to File6, so File7 must be absent. The test of a file in use relies
    // on this and adds its own entry as File7.
    EXPECT_FALSE(log->contains(QStringLiteral("Files/File%1").arg(expected.size())));
    const QString desktop = m_env.desktopFolder + QStringLiteral("Quillock.desktop");
    const QString menu = m_env.programsFolder + QStringLiteral("Quillock/");
    EXPECT_EQ(log->value("Shortcuts/Shortcut0").toString(), desktop);
    // DesktopShortcut holds the name of another key, not a path: the path itself is under
    // Shortcut0.
    EXPECT_EQ(log->value("Shortcuts/DesktopShortcut").toString(), QStringLiteral("Shortcut0"));
    EXPECT_EQ(log->value("Shortcuts/StartMenuFolder").toString(), QStringLiteral("Quillock"));
    EXPECT_EQ(log->value("Shortcuts/StartMenuBase").toString(), m_env.programsFolder);
    EXPECT_EQ(log->value("Shortcuts/Shortcut1").toString(), menu + QStringLiteral("Quillock.desktop"));
    EXPECT_EQ(log->value("Shortcuts/Shortcut2").toString(), menu + QStringLiteral("User Guide.desktop"));
    EXPECT_FALSE(log->contains("Shortcuts/Shortcut3"));
    EXPECT_FALSE(log->contains("Shortcuts/QuickLaunchShortcut"));
    EXPECT_EQ(log->value("Additional/RunOnSystemStartup").toString(), m_install + QStringLiteral("Quillock"));

    // The shortcuts are desktop entries; the guide's points to the distribution's copy.
    const QByteArray entry = Read(desktop);
    EXPECT_TRUE(entry.contains("Exec=\"" + (m_install + QStringLiteral("Quillock")).toUtf8() + "\""))
        << entry.constData();
    EXPECT_TRUE(entry.contains("Icon=" + (m_install + QStringLiteral("quillock.svg")).toUtf8()));
    EXPECT_TRUE(entry.contains("Comment=Quillock main executable file."));
    // Some desktops start an entry lying on the desktop only when the file has execute permission.
    EXPECT_TRUE(QFileInfo(desktop).isExecutable());
    EXPECT_TRUE(Read(menu + QStringLiteral("User Guide.desktop"))
                    .contains("URL=file://" + (m_dist + QStringLiteral("Program/guide.pdf")).toUtf8()));
    EXPECT_TRUE(Read(AutostartPath()).contains("Exec=\"" + (m_install + QStringLiteral("Quillock")).toUtf8()));

    const auto uninstall = CUninstallStore(m_env.machineStore, QStringLiteral("Kwel")).Read();
    // A fatal check, because the optional is dereferenced in the lines that follow.
    ASSERT_TRUE(uninstall);
    EXPECT_EQ(uninstall->displayName, QStringLiteral("Quillock 2.5.2"));
    EXPECT_EQ(uninstall->displayIcon, m_install + QStringLiteral("Quillock"));
    // m_install ends in a slash, so the names follow %1 directly, and arg() replaces both places.
    // The result is two quoted arguments, the runner and "library,entry point", which keeps a
    // folder name with spaces in one piece when the command is split.
    EXPECT_EQ(uninstall->uninstallString,
              QStringLiteral("\"%1quillock-rundll\" \"%1libsetup.so,RemoveOnly\"").arg(m_install));

    // Progress: the texts in their order, ending at 100.
    EXPECT_EQ(m_progress.texts.first(), QStringLiteral("Scanning files to be copied"));
    EXPECT_TRUE(m_progress.texts.contains(QStringLiteral("Copying file libQkoRscEN.so")));
    EXPECT_EQ(m_progress.texts.last(), QStringLiteral("Registering uninstallation information"));
    EXPECT_EQ(m_progress.positions.back(), 100);
    // Positions may repeat but must not go back; together with the check of the last one this
    // shows a bar that climbs to 100.
    EXPECT_TRUE(std::is_sorted(m_progress.positions.begin(), m_progress.positions.end()));
    EXPECT_TRUE(m_ui.asked.isEmpty());
}

// Installs once and then discovers twice, from the distribution and from the installed copy, to
// show which fields depend on where the library runs.
TEST_F(SetupEngineTest, DiscoveryTellsTheInstalledCopyFromAnotherOne) {
    SetupState first = Discover();
    // These three choices differ from what a plain installation records, so the checks below pass
    // only if discovery reads them back from the log instead of filling in defaults.
    first.desktopShortcut = false;
    first.runAtStartup = false;
    first.startMenuFolder = QStringLiteral("Tools/Quillock");
    CSetupEngine engine(m_env, m_ui);
    // Install is called directly because Run would do its own discovery and lose the changed
    // choices. Dereferencing the temporary unique_ptr yields an lvalue to pass, and the object
    // lives until the full expression ends, after Install has returned.
    ASSERT_EQ(engine.Install(first, *std::make_unique<CProgress>(m_progress, 0, 100)), 0);

    const SetupState other = Discover();
    // State 3 is an installation found from another copy, state 2 the installed copy looking at
    // itself.
    EXPECT_EQ(other.state, 3);
    EXPECT_FALSE(other.runningInstalledCopy);
    EXPECT_FALSE(other.foreignUninstall);
    EXPECT_EQ(other.installFolder, m_install);
    EXPECT_EQ(other.startMenuFolder, QStringLiteral("Tools/Quillock"));
    EXPECT_FALSE(other.desktopShortcut);
    EXPECT_FALSE(other.runAtStartup);
    EXPECT_TRUE(other.startMenuShortcuts);

    const SetupState self = Discover(true);
    EXPECT_EQ(self.state, 2);
    EXPECT_TRUE(self.runningInstalledCopy);
    // The installed files lie beside the library, so there is no "Program/" to step into as in the
    // distribution, yet the version text is still found.
    EXPECT_TRUE(self.sourceSubfolder.isEmpty());
    EXPECT_EQ(self.versionText, QStringLiteral("Quillock 2.5.2"));
}

TEST_F(SetupEngineTest, UpdateThenRemovalLeavesOnlyTheUsersDatabases) {
    const auto before = Snapshot();
    ASSERT_EQ(Run(kActionInstall), 0);
    // Written between installation and update, so the database is in no file list of the log; both
    // the update and the removal have to leave it alone.
    WriteFile(m_install + QStringLiteral("Default.pwd"), "the user's logins");
    WriteFile(m_dist + QStringLiteral("Program/version"), "Quillock 2.5.3\n");
    WriteFile(m_dist + QStringLiteral("Program/extra.so"), "new in 2.5.3");

    ASSERT_EQ(Run(kActionUpdate), 0) << m_ui.reports.join(u'\n').toStdString();
    EXPECT_EQ(Read(m_install + QStringLiteral("version")), "Quillock 2.5.3\n");
    EXPECT_EQ(Read(m_install + QStringLiteral("extra.so")), "new in 2.5.3");
    EXPECT_EQ(Read(m_install + QStringLiteral("Default.pwd")), "the user's logins");
    EXPECT_EQ(CUninstallStore(m_env.machineStore, QStringLiteral("Kwel")).Read()->displayName,
              QStringLiteral("Quillock 2.5.3"));
    EXPECT_EQ(StopCalls().size(), 1);  // the running program was asked to quit first
    // Without this reset the last position checked at the end could be the update's 100 instead of
    // the removal's.
    m_progress = {};

    // Removal from the installed copy, as the uninstall command runs it.
    SetStopCode(QStringLiteral("4"));
    ASSERT_EQ(Run(kActionRemove, true), 0) << m_ui.reports.join(u'\n').toStdString();
    ASSERT_EQ(StopCalls().size(), 2);
    EXPECT_EQ(StopCalls().last(), m_install + QStringLiteral("Quillock /u"));
    // A copy that can be changed, since differences that are expected are erased below. operator[]
    // adds an empty value for a missing key, so a lost database fails the comparison rather than
    // crashing the test.
    auto after = Snapshot();
    const std::string kept = (m_install.mid(m_root.path().size()) + QStringLiteral("Default.pwd")).toStdString();
    EXPECT_EQ(after[kept], "the user's logins");
    after.erase(kept);
    // Snapshot keys start at the root and folders carry no final slash: the key here is
    // "/home/.local/opt/Quillock". This folder and opt above it stay because the database is still
    // inside.
    after.erase(m_install.mid(m_root.path().size()).chopped(1).toStdString());
    after.erase(std::string("/home/.local/opt"));
    after.erase(std::string("/stop-code"));
    auto start = before;
    start.erase(std::string("/stop-code"));
    // Besides the dist changes made above, the root is as before the installation.
    after.erase(std::string("/dist/Program/extra.so"));
    // The version file exists on both sides with different content, so it must leave both maps;
    // extra.so exists in `after` alone.
    after.erase(std::string("/dist/Program/version"));
    start.erase(std::string("/dist/Program/version"));
    after.erase(std::string("/etc/LocalMachine.ini"));
    after.erase(std::string("/home/.config/autostart"));  // the session's folder stays, empty
    EXPECT_EQ(after, start);
    EXPECT_FALSE(CUninstallStore(m_env.machineStore, QStringLiteral("Kwel")).Read());
    EXPECT_FALSE(QFileInfo::exists(AutostartPath()));
    EXPECT_EQ(m_progress.positions.back(), 100);
}

// With the folder already there, Base is the installation folder itself. Removal then takes out
// the installed files and leaves the folder with what it held before.
TEST_F(SetupEngineTest, InstallingOverAnExistingFolderKeepsIt) {
    WriteFile(m_install + QStringLiteral("notes.txt"), "mine");
    ASSERT_EQ(Run(kActionInstall), 0);
    EXPECT_EQ(Log()->value("Files/Base").toString(), m_install);
    ASSERT_EQ(Run(kActionRemove), 0);
    EXPECT_EQ(QDir(m_install).entryList(QDir::Files), QStringList{QStringLiteral("notes.txt")});
}

TEST_F(SetupEngineTest, WithoutADesktopFolderTheShortcutIsSkipped) {
    m_env.desktopFolder.clear();
    ASSERT_EQ(Run(kActionInstall), 0);
    auto log = Log();
    EXPECT_FALSE(log->contains("Shortcuts/DesktopShortcut"));
    // Shortcut numbers leave no gap: when the desktop entry is skipped, the first menu entry takes
    // number 0.
    EXPECT_EQ(log->value("Shortcuts/Shortcut0").toString(),
              m_env.programsFolder + QStringLiteral("Quillock/Quillock.desktop"));
    EXPECT_EQ(m_progress.positions.back(), 100);
    // Discovery takes the missing DesktopShortcut key as "no desktop shortcut", so an update would
    // offer the same choice again.
    EXPECT_FALSE(Discover().desktopShortcut);
    ASSERT_EQ(Run(kActionRemove), 0);
    EXPECT_FALSE(QFileInfo::exists(m_install));
}

// Makes one step fail per round and expects the root to look as it did before. `reported` tells
// the two ways of failing apart: a failed copy asks the user and writes no internal report, while
// the other steps write exactly one.
TEST_F(SetupEngineTest, AFailureHalfWayRollsEverythingBack) {
    struct Case {
        const char* step;
        bool reported;
    };
    for (const Case& c : {Case{"folder", true}, Case{"copy:libQkoRscEN.so", false}, Case{"desktop", true},
                          Case{"menu", true}, Case{"startup", true}, Case{"uninstall", true}}) {
        SCOPED_TRACE(c.step);
        m_ui.reports.clear();
        const auto before = Snapshot();
        // The engine passes the name of a step to failAt, and true makes that step fail. The
        // function is replaced in each round, so one step fails at a time.
        m_env.failAt = [&](const QString& step) { return step == QLatin1String(c.step); };
        m_ui.answer = [](const QString&) { return kAnswerCancel; };  // a failed copy: cancel the setup
        EXPECT_NE(Run(kActionInstall), 0);
        EXPECT_EQ(m_ui.reports.size(), c.reported ? 1 : 0);
        if (c.reported) {
            // The comparison stops before the line number, which changes whenever the engine's
            // source is edited.
            EXPECT_TRUE(m_ui.reports.first().startsWith(
                QStringLiteral("TARNWICK Setup Wizard v2.0 - Quillock\r\nModule number 3, line number ")));
        }
        auto after = Snapshot();
        after.erase(std::string("/etc/LocalMachine.ini"));  // an empty store may remain
        auto start = before;
        start.erase(std::string("/etc/LocalMachine.ini"));
        EXPECT_EQ(after, start);
        EXPECT_FALSE(CUninstallStore(m_env.machineStore, QStringLiteral("Kwel")).Read());
        EXPECT_FALSE(QFileInfo::exists(AutostartPath()));
    }
}

// The installation is made once. Each round plants one bad value in its log, tries the removal and
// puts the log back, so a refusal can be traced to that value alone.
TEST_F(SetupEngineTest, APlantedLogEntryPointingOutsideIsRefusedAndNothingIsTouched) {
    ASSERT_EQ(Run(kActionInstall), 0);
    const QString outside = ResolvedFolder(Root()) + QStringLiteral("home/important.txt");
    WriteFile(outside, "keep me");
    const QString base = ResolvedFolder(Root());
    struct Case {
        const char* key;
        QString value;
    };
    // The first value climbs from home/.local/opt/Quillock/ over opt and .local to home, and so
    // names important.txt. The Shortcut1 value begins with the desktop folder as text but leaves
    // it through "..", which a plain prefix test would miss. The Shortcut2 value does lie in the
    // desktop folder and must be refused all the same, so an allowed folder alone isn't enough.
    const std::vector<Case> cases = {
        {"Files/File0", QStringLiteral("../../../important.txt")},
        {"Files/File1", outside},
        {"Shortcuts/Shortcut0", outside},
        {"Shortcuts/Shortcut1", m_env.desktopFolder + QStringLiteral("../important.txt")},
        {"Shortcuts/Shortcut2", m_env.desktopFolder + QStringLiteral("notes.txt")},
        {"Files/Base", QStringLiteral("/")},
        {"Files/Base", base + QStringLiteral("elsewhere/")},
        {"Shortcuts/StartMenuFolder", QStringLiteral("../../..")},
        {"Shortcuts/StartMenuBase", base + QStringLiteral("elsewhere/")},
        {"Shortcuts/StartMenuBase", QStringLiteral("/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value.toStdString());
        const QByteArray log = Read(m_install + QStringLiteral("Setup.ini"));
        {
            // The block ends the life of the QSettings object, which writes the value to disk.
            // Without it the snapshot and the removal might still see the old log.
            auto settings = Log();
            settings->setValue(QLatin1String(c.key), c.value);
        }
        const auto before = Snapshot();
        // No answer function is set, so the question gets OK, and even then the removal must
        // refuse.
        m_ui.asked.clear();
        EXPECT_EQ(Run(kActionRemove), kErrorInvalidData);
        ASSERT_EQ(m_ui.asked.size(), 1);
        EXPECT_TRUE(m_ui.asked.first().startsWith(QStringLiteral("The installation information names a path outside")));
        // The removal has to check the whole log before it deletes anything: a bad Shortcut2 found
        // halfway would already have cost files.
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(Read(outside), "keep me");
        WriteFile(m_install + QStringLiteral("Setup.ini"), log);
    }
    // A log in the folder that names another folder is the corrupted-installation question.
    {
        auto settings = Log();
        settings->setValue("Files/Folder", base + QStringLiteral("home/"));
    }
    m_ui.asked.clear();
    // Cancel keeps the registration; the next test shows that OK to the same question removes it.
    m_ui.answer = [](const QString&) { return kAnswerCancel; };
    int result = 0;
    Discover(false, &result);
    EXPECT_EQ(result, kErrorFileNotFound);
    EXPECT_EQ(m_ui.asked, QStringList{SetupString(text::kCorruptedInstallation)});
    EXPECT_EQ(Read(outside), "keep me");
}

TEST_F(SetupEngineTest, DiscoveryReportsAMissingVersionFileAndALostLog) {
    // No "version" file in the distribution: its path is shown and the run ends.
    QFile::remove(m_dist + QStringLiteral("Program/version"));
    int result = 0;
    Discover(false, &result);
    EXPECT_NE(result, 0);
    // Tell is recorded as caption, colon and text, so this one string checks both the caption and
    // the path shown.
    EXPECT_EQ(m_ui.told, QStringList{QStringLiteral("Popici!:") + m_dist + QStringLiteral("Program/version")});
    WriteFile(m_dist + QStringLiteral("Program/version"), "Quillock 2.5.2\n");

    // An installation whose log is gone: OK to the question unregisters it.
    ASSERT_EQ(Run(kActionInstall), 0);
    ASSERT_TRUE(QFile::remove(m_install + QStringLiteral("Setup.ini")));
    m_ui.asked.clear();
    Discover(false, &result);
    EXPECT_EQ(result, kErrorFileNotFound);
    EXPECT_EQ(m_ui.asked, QStringList{SetupString(text::kCorruptedInstallation)});
    EXPECT_FALSE(CUninstallStore(m_env.machineStore, QStringLiteral("Kwel")).Read());
    EXPECT_FALSE(QFileInfo::exists(AutostartPath()));
    // With the entry unregistered, discovery no longer counts the folder as an installation, and
    // the user can install afresh.
    EXPECT_EQ(Discover().state, 0);
}

TEST_F(SetupEngineTest, ALinkInTheInstallationIsRemovedNeverFollowed) {
    ASSERT_EQ(Run(kActionInstall), 0);
    const QString outside = ResolvedFolder(Root()) + QStringLiteral("home/important.txt");
    WriteFile(outside, "keep me");
    QFile::remove(m_install + QStringLiteral("libQkoRscEN.so"));
    // The link takes the name of a file in the log, so the removal will come to it. Its target
    // lies outside the installation and must keep its content, while the link itself has to go or
    // the folder could not be removed.
    ASSERT_TRUE(QFile::link(outside, m_install + QStringLiteral("libQkoRscEN.so")));
    ASSERT_EQ(Run(kActionRemove), 0);
    EXPECT_EQ(Read(outside), "keep me");
    EXPECT_FALSE(QFileInfo::exists(m_install));
}

TEST_F(SetupEngineTest, StoppingTheProgramFollowsItsExitCode) {
    struct Case {
        const char* code;
        int answer;  // to question 69
        int result;
        int questions;
    };
    // Codes 1 and 4 let the removal go on without a question, 2 and 3 ask, and a program that
    // doesn't answer ends in a timeout. For "3" with OK: "/u" gives 3, the question is asked, the
    // answer sets the code to 1, the second "/u" gives 1, and the removal ends with 0 after one
    // question.
    for (const Case& c : {Case{"1", kAnswerOk, 0, 0}, Case{"4", kAnswerOk, 0, 0}, Case{"3", kAnswerOk, 0, 1},
                          Case{"2", kAnswerCancel, kErrorAccessDenied, 1}, Case{"hang", kAnswerOk, kErrorTimeout, 0}}) {
        SCOPED_TRACE(c.code);
        // The round before may have left another code, so it is set back before this round
        // installs.
        SetStopCode(QStringLiteral("1"));
        ASSERT_EQ(Run(kActionInstall), 0);
        SetStopCode(QLatin1String(c.code));
        m_ui.asked.clear();
        m_ui.reports.clear();
        // OK after question 69: the user ended the program, so the next "/u" finds none.
        m_ui.answer = [&](const QString&) {
            if (c.answer == kAnswerOk) SetStopCode(QStringLiteral("1"));
            return c.answer;
        };
        const auto before = Snapshot();
        EXPECT_EQ(Run(kActionRemove), c.result);
        EXPECT_EQ(m_ui.asked.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(m_ui.asked.first(), SetupString(text::kProgramRunning));
        }
        if (c.result != 0) {
            auto after = Snapshot();
            after.erase(std::string("/stop-code"));
            auto start = before;
            start.erase(std::string("/stop-code"));
            EXPECT_EQ(after, start);  // nothing removed
            if (c.result == kErrorTimeout) {
                EXPECT_EQ(m_ui.reports.size(), 1);
            }
            // A refused removal leaves the program installed; it is removed here so that the next
            // round starts without one. An empty answer function means OK.
            SetStopCode(QStringLiteral("1"));
            m_ui.answer = nullptr;
            ASSERT_EQ(Run(kActionRemove), 0);
        }
        EXPECT_FALSE(QFileInfo::exists(m_install));
    }
}

// Linux lets a running program's file be deleted, so the engine has to look for the use itself; a
// failed delete would not tell it.
TEST_F(SetupEngineTest, AFileInUseIsWaitedForUntilTheUserHasClosedIt) {
    ASSERT_EQ(Run(kActionInstall), 0);
    // A program of the installation that another process runs.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), m_install + QStringLiteral("helper")));
    // File7 is the first free number after the seven installed files. Without the entry the helper
    // would not belong to the installation, and the removal would leave it and the folder behind.
    // The temporary QSettings object writes the value when the statement ends.
    Log()->setValue("Files/File7", QStringLiteral("helper"));
    QProcess helper;
    helper.start(m_install + QStringLiteral("helper"), {QStringLiteral("60")});
    ASSERT_TRUE(helper.waitForStarted());
    // Plays the user who closes the program before pressing OK. Waiting for the end matters: if
    // the process were still there at the next look, the question would come a second time.
    m_ui.answer = [&](const QString&) {
        helper.kill();
        helper.waitForFinished();
        return kAnswerOk;
    };
    ASSERT_EQ(Run(kActionRemove), 0);
    EXPECT_EQ(m_ui.asked, QStringList{SetupString(text::kInUse)});
    EXPECT_FALSE(QFileInfo::exists(m_install));

    // Cancel leaves the installation as it was.
    ASSERT_EQ(Run(kActionInstall), 0);
    QFile::copy(QStringLiteral("/bin/sleep"), m_install + QStringLiteral("helper"));
    Log()->setValue("Files/File7", QStringLiteral("helper"));
    QProcess again;
    again.start(m_install + QStringLiteral("helper"), {QStringLiteral("60")});
    ASSERT_TRUE(again.waitForStarted());
    m_ui.answer = [](const QString&) { return kAnswerCancel; };
    const auto before = Snapshot();
    EXPECT_EQ(Run(kActionRemove), kErrorCancelled);
    // The helper is the last file in the log, so an unchanged tree shows that the files before it
    // were not lost either.
    EXPECT_EQ(Snapshot(), before);
    again.kill();
    again.waitForFinished();
}

// There is no Setup.ini here: the folder comes from the uninstaller's path in the entry, and
// foreignUninstall marks the case. Everything in the folder goes except the database, whose ending
// in capitals shows that case doesn't matter. The menu folder has the same name as the entry's
// display name.
TEST_F(SetupEngineTest, AnOlderGenerationIsRemovedKeepingTheDatabases) {
    const QString old = ResolvedFolder(Root()) + QStringLiteral("home/.local/opt/Quillock/");
    WriteFile(old + QStringLiteral("Quillock.old"), "old program");
    WriteFile(old + QStringLiteral("Uninst"), "old uninstaller");
    WriteFile(old + QStringLiteral("Work.PWD"), "the user's logins");
    WriteFile(m_env.programsFolder + QStringLiteral("Quillock 2000/Quillock.desktop"), "[Desktop Entry]\n");
    ASSERT_TRUE(CUninstallStore(m_env.machineStore, QStringLiteral("Kwel"))
                    .Write({"Quillock 2000", "", old + QStringLiteral("Uninst")}));
    SetupState s = Discover();
    EXPECT_EQ(s.state, 3);
    EXPECT_TRUE(s.foreignUninstall);
    EXPECT_EQ(s.installFolder, old);
    // The state field carries discovery's finding first and the chosen action afterwards;
    // RunAction reads the action from it.
    s.state = kActionRemove;
    CSetupEngine engine(m_env, m_ui);
    ASSERT_EQ(engine.RunAction(s, m_progress), 0);
    EXPECT_EQ(QDir(old).entryList(QDir::Files), QStringList{QStringLiteral("Work.PWD")});
    EXPECT_FALSE(QFileInfo::exists(m_env.programsFolder + QStringLiteral("Quillock 2000")));
    EXPECT_TRUE(QFileInfo::exists(m_env.programsFolder));
}

TEST(SetupPathsTest, ProtectedAndAcceptableFolders) {
    SetupEnvironment env;
    env.home = QStringLiteral("/home/ann");
    env.systemFolders = {QStringLiteral("/usr"), QStringLiteral("/opt"), QStringLiteral("/home/ann/.local")};
    struct Case {
        const char* folder;
        bool acceptable;
    };
    // A folder below a protected one is fine, the protected one itself is not: "/opt/Quillock/"
    // passes and "/opt/" fails. "/home/" fails although it isn't in the list, being the parent of
    // the home folder. The last two show that a path with ".." or a double slash is refused as
    // written, even where its tidy form would pass.
    for (const Case& c : {Case{"/opt/Quillock/", true}, Case{"/home/ann/.local/opt/Quillock/", true}, Case{"/", false},
                          Case{"/opt/", false}, Case{"/home/", false}, Case{"/home/ann/", false}, Case{"/usr/", false},
                          Case{"/home/ann/.local/", false}, Case{"relative/Quillock/", false},
                          Case{"/opt/../home/ann/", false}, Case{"/opt//Quillock/", false}}) {
        EXPECT_EQ(IsAcceptableInstallFolder(env, QLatin1String(c.folder)), c.acceptable) << c.folder;
    }
    // The status arrives as decimal text and is printed as eight hexadecimal digits, so "2"
    // becomes 0x00000002; module and line stay decimal.
    EXPECT_EQ(FormatString(text::kInternalErrorStatus, {"3", "120", "2"}),
              QStringLiteral(
                  "TARNWICK Setup Wizard v2.0 - Quillock\r\nModule number 3, line number 120, status 0x00000002."));
}

}  // namespace
}  // namespace qk::setup::test

namespace qk::setup::test {
namespace {

TEST(SetupRunnerTest, OnlyTheTwoEntryPointsOfALibraryNamedByFullPathAreRun) {
    // Beside this test (QK_BIN_DIR under CTest).
    const QString bin = qEnvironmentVariable(
        "QK_BIN_DIR", QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath());
    const QString runner = bin + QStringLiteral("/quillock-rundll");
    struct Case {
        const char* target;
        int status;
    };
    // Status 2 means the target was refused, 1 that an accepted target could not be loaded. The
    // first names a real library but a foreign entry point, the second has no full path, and the
    // last has no entry point. The last two name the same missing library and differ in status, so
    // the form is checked before loading.
    for (const Case& c : {Case{"/lib/x86_64-linux-gnu/libc.so.6,system", 2}, Case{"libsetup.so,RemoveOnly", 2},
                          Case{"/no/such/libsetup.so,RemoveOnly", 1}, Case{"/no/such/libsetup.so", 2}}) {
        QProcess run;
        run.start(runner, {QLatin1String(c.target), QStringLiteral("id")});
        ASSERT_TRUE(run.waitForFinished()) << c.target;
        EXPECT_EQ(run.exitCode(), c.status) << c.target;
    }
}

}  // namespace
}  // namespace qk::setup::test
