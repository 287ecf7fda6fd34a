// Removal by the installation log, with the checks that keep it inside the
// installation, and the removal of the library itself at the end.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QThread>
#include <cerrno>
#include <cstdio>

#include "SafePaths.h"
#include "SetupEngine.h"
#include "SetupRecords.h"
#include "SetupStrings.h"
#include "SystemFiles.h"

namespace qk::setup {

namespace {

// What Remove is going to touch, gathered and checked before the first deletion. A refused path
// that is not empty ends the run.
struct RemovalList {
    QStringList files;
    QString menuPath, menuBase;
    // With a log the shortcuts are listed in files, and the menu folder just has to go once empty.
    // Without one, menuDeleteFiles has the files in it deleted as well.
    bool menu = false, menuDeleteFiles = false;
    QString base;
    bool startup = false;
    QString refused;  // the first path that failed a check
};

// Both sides end in a slash, so /opt/app does not count as the parent of /opt/apple. A folder
// counts as at itself.
bool IsAtOrBelow(const QString& folder, const QString& path) {
    return NormalFolder(path).startsWith(NormalFolder(folder));
}

}  // namespace

// Removes the folder and then its emptied parents, but not the base: /opt/a/b/ with base /opt/
// loses b, then a.
int CSetupEngine::RemoveFolder(const QString& path, const QString& base, bool deleteFiles) {
    const QString folder = NormalFolder(path), floor = NormalFolder(base);
    // A folder that existed before the installation is its own base, so it stays. That is a normal
    // outcome and gives 0.
    if (folder.size() <= floor.size() || !folder.startsWith(floor)) return 0;
    // The x stands for an entry inside the folder, which puts the folder itself on the way that is
    // tested.
    if (!NoLinkOnTheWay(folder + u'x')) return 0;
    if (deleteFiles) {
        // Subfolders are not listed, so one that is present keeps the folder. QDir::System also
        // brings in sockets and devices, which the check below passes over.
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries)
            if (IsRegularOrLink(entry.filePath()) && !IsUserDatabase(entry.fileName())) UnlinkPath(entry.filePath());
    }
    QString current = WithoutSlash(folder);
    while (current.size() > WithoutSlash(floor).size()) {
        if (IsProtectedFolder(m_env, current)) return 0;
        const int error = RemoveEmptyFolder(current);
        // What the user keeps in the folder (a database) keeps the folder: not a failure.
        if (error == ENOTEMPTY || error == EEXIST) return 0;
        // A folder that is already gone counts as removed, and the climb goes on with its parent.
        if (error != 0 && error != ENOENT) return error;
        current = QFileInfo(current).absolutePath();
    }
    return 0;
}

// Runs the program beside the library with the stop switch and reads the outcome from its exit
// code. Codes other than 1 and 4 lead to the question, and OK there starts the program again.
int CSetupEngine::StopProgram(const SetupState& s) {
    const QString program = s.libraryFolder + s.sourceSubfolder + s.exeName;
    for (;;) {
        QProcess stop;
        stop.setProgram(program);
        stop.setArguments({SetupString(text::kStopSwitch)});
        stop.setProcessChannelMode(QProcess::ForwardedChannels);
        stop.start();
        if (!stop.waitForStarted(5000)) return Fail(__LINE__, ENOENT);
        if (!stop.waitForFinished(5000)) {
            stop.kill();
            // Gives the killed process time to be collected before its QProcess object is
            // destroyed.
            stop.waitForFinished(1000);
            return Fail(__LINE__, kErrorTimeout);
        }
        // After a crash the exit code means nothing; -1 matches neither case below and so leads to
        // the question.
        const int code = stop.exitStatus() == QProcess::NormalExit ? stop.exitCode() : -1;
        if (code == 1) return 0;  // none was running
        if (code == 4) {          // it has ended; give it a moment to let go of its files
            QThread::msleep(1000);
            // A loaded machine may need longer for its last moments: up to 4 s more
            // while the installed program file is still running.
            const QString installed = NormalFolder(s.installFolder) + s.exeName;
            // If the file is still in use after 40 rounds, the result is 0 all the same; the check
            // for files in use in Remove then asks the user.
            for (int i = 0; i < 40 && CFilesInUse::Scan().Contains(installed); ++i) QThread::msleep(100);
            return 0;
        }
        if (m_ui.Ask(SetupString(text::kProgramRunning), Buttons::kOkCancel) != kAnswerOk) return kErrorAccessDenied;
    }
}

// Works in phases: gather and check the whole list, stop the program, wait until the files are
// free, then delete. The uninstall entry goes last, so a failure before that leaves it in place.
int CSetupEngine::Remove(SetupState& s, CProgress& progress) {
    progress.Show(text::kScanningRemove);
    const QString folder = NormalFolder(s.installFolder);
    RemovalList list;
    // True for "/" and for the parents of HOME. With HOME at /home/u, the base /home/ is above it,
    // while /home/u/ and /opt/ are not.
    auto AboveHome = [this](const QString& base) {
        return NormalFolder(base) == QStringLiteral("/") ||
               (IsAtOrBelow(base, m_env.home) && NormalFolder(base) != NormalFolder(m_env.home));
    };
    // Keeps the first refusal for the message. An empty path is replaced by a visible text,
    // because an empty refused field means that nothing was refused.
    auto refuse = [&list](const QString& path) {
        if (list.refused.isEmpty()) list.refused = path.isEmpty() ? QStringLiteral("(empty)") : path;
    };
    if (!IsAcceptableInstallFolder(m_env, folder) || !NoLinkOnTheWay(folder + u'x')) refuse(folder);

    if (!s.foreignUninstall) {
        QSettings log(folder + QStringLiteral("Setup.ini"), QSettings::IniFormat);
        // The log must belong to this folder; one copied from another installation would name
        // files that are not here.
        if (NormalFolder(log.value(QStringLiteral("Files/Folder")).toString()) != folder)
            refuse(log.value(QStringLiteral("Files/Folder")).toString());
        if (log.contains(QStringLiteral("Shortcuts/StartMenuBase"))) {
            const QString name = log.value(QStringLiteral("Shortcuts/StartMenuFolder")).toString();
            list.menu = true;
            list.menuPath = MenuFolderPath(name);
            list.menuBase = NormalFolder(log.value(QStringLiteral("Shortcuts/StartMenuBase")).toString());
            // The menu folder lies inside the applications folder; its base is on the way
            // to it (above applications/ when setup created that too), never above HOME.
            if (name.isEmpty() || name.startsWith(u'/') || QDir::cleanPath(name) != name ||
                name.startsWith(QStringLiteral("..")) ||
                !LiesInside(m_env.programsFolder, WithoutSlash(list.menuPath), true) ||
                !NoLinkOnTheWay(list.menuPath + u'x'))
                refuse(list.menuPath);
            if (!IsAtOrBelow(list.menuBase, list.menuPath) || AboveHome(list.menuBase)) refuse(list.menuBase);
        }
        // Install numbers the shortcuts from 0 without gaps, so the first absent key is the end of
        // the list.
        for (int i = 0;; ++i) {
            const QString key = QStringLiteral("Shortcuts/Shortcut%1").arg(i);
            if (!log.contains(key)) break;
            const QString path = log.value(key).toString();
            const bool inDesktop = !m_env.desktopFolder.isEmpty() && LiesInside(m_env.desktopFolder, path, false);
            const bool inMenu = list.menu && LiesInside(list.menuPath, path, false);
            // Deleting follows these paths as they stand, so a logged path outside the desktop and
            // menu folders must stop the removal before it begins.
            if ((!inDesktop && !inMenu) || !path.endsWith(QStringLiteral(".desktop")) || !NoLinkOnTheWay(path))
                refuse(path);
            list.files << path;
        }
        // QSettings opens a missing file as an empty one, so a lost log shows up here. This return
        // comes before the refusals are reported.
        if (!log.contains(QStringLiteral("Files/Base"))) return Fail(__LINE__, kErrorFileNotFound);
        list.base = NormalFolder(log.value(QStringLiteral("Files/Base")).toString());
        // The base lies on the way to the folder, and never above HOME.
        if (!IsAtOrBelow(list.base, folder) || AboveHome(list.base)) refuse(list.base);
        for (int i = 0;; ++i) {
            const QString key = QStringLiteral("Files/File%1").arg(i);
            if (!log.contains(key)) break;
            const QString name = log.value(key).toString();
            // The name is joined to the folder, and one such as "../x" would lead out of it. A
            // database is left off the list without a refusal.
            if (!IsPlainName(name))
                refuse(name);
            else if (!IsUserDatabase(name))
                list.files << folder + name;
        }
        // Last in the list, so when the user cancels at an earlier file the log is still there for
        // another removal.
        list.files << folder + QStringLiteral("Setup.ini");
        list.startup = log.contains(QStringLiteral("Additional/RunOnSystemStartup"));
    } else {
        // An older generation left no log: its files go, the user's databases stay.
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries)
            if (IsRegularOrLink(entry.filePath()) && !IsUserDatabase(entry.fileName())) list.files << entry.filePath();
        // The parent serves as base, so for /opt/app/ the folder app can go and /opt/ stays.
        list.base = NormalFolder(QFileInfo(WithoutSlash(folder)).absolutePath());
        list.menu = true;
        list.menuDeleteFiles = true;
        list.menuPath = MenuFolderPath(SetupString(text::kOldStartMenuFolder));
        list.menuBase = NormalFolder(m_env.programsFolder);
        // There is no record to tell whether autostart was set up, so it is switched off in this
        // case regardless.
        list.startup = true;
    }
    if (!list.refused.isEmpty()) {
        // Outside input that points elsewhere: nothing is touched.
        m_ui.Ask(FormatString(text::kUnsafeLog, {list.refused}), Buttons::kOk);
        return kErrorInvalidData;
    }
    // Kept in the state for RemoveSelf, which runs when the log is already deleted.
    s.installBase = list.base;
    // The four extra steps are the finished list, the stopped program, the check for files in use
    // and the end; ten files make 14.
    progress.SetTotal(int(list.files.size()) + 4);
    progress.Step();

    // The program must not run while its files go.
    progress.Show(text::kTerminating, {s.exeName});
    if (const int result = StopProgram(s)) return result;
    progress.Step();

    // When setup runs from the installed copy, this process itself is using the library and the
    // runner. Both are left out of the check and the deletion below, and RemoveSelf deletes them
    // later.
    const QString ownLibrary = s.runningInstalledCopy ? folder + s.libraryName : QString();
    const QString ownRunner = s.runningInstalledCopy ? folder + QLatin1String(kRunnerName) : QString();
    auto own = [&](const QString& path) { return !ownLibrary.isEmpty() && (path == ownLibrary || path == ownRunner); };

    // Nothing may still be in use by another process.
    for (bool again = true; again;) {
        again = false;
        const CFilesInUse used = CFilesInUse::Scan();
        for (const QString& path : list.files) {
            progress.Show(text::kCheckingFile, {QFileInfo(path).fileName()});
            // A path whose status cannot be read, such as a file already deleted, cannot hold up
            // the removal here.
            if (own(path) || PathStatus(path) != 0) continue;
            if (!used.Contains(path)) continue;
            if (m_ui.Ask(SetupString(text::kInUse), Buttons::kOkCancel) != kAnswerOk) return kErrorCancelled;
            again = true;
            break;
        }
    }
    progress.Step();

    if (list.startup) {
        progress.Show(text::kUnregisteringStartup);
        SetAutostart(QStringLiteral("/"), false);
    }

    for (const QString& path : list.files) {
        progress.Show(text::kDeletingFile, {QFileInfo(path).fileName()});
        // Counted before the skip below, so the bar also moves for files that stay.
        progress.Step();
        if (own(path) || IsUserDatabase(path)) continue;
        for (;;) {
            const int error = UnlinkPath(path);
            // ENOTDIR means that part of the path is no longer a folder, so the file cannot exist
            // either.
            if (error == 0 || error == ENOENT || error == ENOTDIR) break;
            // Out of the way: renamed to the top of its file system, then deleted there.
            const QString root = MountRootOf(path);
            bool moved = false;
            // Tries uninst00.del to uninst99.del and passes over names already taken. A rename
            // works within one file system, hence its top folder as the target. The first rename
            // that fails ends the search, and the user is asked.
            for (int n = 0; n < 100 && !moved; ++n) {
                const QString spare = root + QString::asprintf("uninst%02d.del", n);
                if (PathStatus(spare) == 0) continue;
                moved = ::rename(QFile::encodeName(path).constData(), QFile::encodeName(spare).constData()) == 0;
                if (moved)
                    UnlinkPath(spare);
                else
                    break;
            }
            if (moved) break;
            // OK tries the same file again. Cancel returns the error of the deletion, and files
            // already deleted stay deleted.
            if (m_ui.Ask(SetupString(text::kCannotDelete), Buttons::kOkCancel) != kAnswerOk) return error;
        }
    }

    if (list.menu) {
        progress.Show(text::kDeletingStartMenu);
        if (const int error = RemoveFolder(list.menuPath, list.menuBase, list.menuDeleteFiles))
            return Fail(__LINE__, error);
    }
    progress.Show(text::kDeletingFolder);
    // While the library and the runner are still here, the folder is not empty. RemoveFolder takes
    // that as success, and RemoveSelf finishes the work.
    if (const int error = RemoveFolder(folder, list.base, false)) return Fail(__LINE__, error);
    progress.Show(text::kUnregisteringUninstall);
    if (!CUninstallStore(m_env.machineStore, s.uninstallKey).Remove()) return Fail(__LINE__, EACCES);
    progress.Step();
    progress.Show(0);
    return 0;
}

int CSetupEngine::RemoveSelf(const SetupState& s) {
    const QString folder = NormalFolder(s.installFolder);
    // Does nothing unless this library was loaded from the installation folder, so a setup started
    // elsewhere keeps its own files.
    if (!s.runningInstalledCopy || NormalFolder(s.libraryFolder) != folder) return 0;
    UnlinkPath(folder + s.libraryName);
    UnlinkPath(folder + QLatin1String(kRunnerName));
    // Without a recorded base the folder stands in as its own base, and RemoveFolder then leaves
    // it in place.
    return RemoveFolder(folder, s.installBase.isEmpty() ? folder : s.installBase, false);
}

}  // namespace qk::setup
