// Installation with its log and the rollback of a failed one.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cerrno>

#include "SafePaths.h"
#include "SetupEngine.h"
#include "SetupRecords.h"
#include "SetupStrings.h"
#include "SystemFiles.h"

namespace qk::setup {

namespace {

// The deepest existing folder on the way to `folder`.
QString DeepestExisting(const QString& folder) {
    // With /opt present and /opt/a/b/ wanted, the loop climbs from /opt/a/b over /opt/a to /opt
    // and returns that. The test for "/" ends the climb at the root.
    QString existing = WithoutSlash(folder);
    while (!QFileInfo(existing).isDir() && existing != QStringLiteral("/"))
        existing = QFileInfo(existing).absolutePath();
    return NormalFolder(existing);
}

// Nested names such as "Tools/App" pass; "a/", "a//b" and "a/../b" do not, because cleanPath would
// change them. A leading ".." survives cleanPath and needs its own test. Remove refuses the whole
// log when the logged name is empty, absolute, not in its clean form or starts with "..", so
// loosening those rules here would create installations that cannot be removed.
bool ValidMenuName(const QString& name) {
    return !name.isEmpty() && !name.startsWith(u'/') && QDir::cleanPath(name) == name &&
           !name.startsWith(QStringLiteral("..")) && !name.contains(QStringLiteral("/../")) && !name.contains(u'\n');
}

// One installation attempt. Steps does the work and notes in the members what it made; Rollback
// reads those notes to undo it. The list, the flags and the shortcut index are not reset, so an
// object serves a single run.
class CInstallRun {
public:
    CInstallRun(CSetupEngine& engine, SetupState& s, CProgress& progress, ISetupUi& ui,
                std::function<int(int, int)> fail, std::function<bool(const QString&)> injected)
        : m_engine(engine),
          m_s(s),
          m_progress(progress),
          m_ui(ui),
          m_fail(std::move(fail)),
          m_injected(std::move(injected)) {}

    // A cancel by the user counts as a failure too. Because the rollback happens here, Steps can
    // return from the middle without cleaning up.
    int Run() {
        const int result = Steps();
        if (result != 0) Rollback();
        return result;
    }

private:
    const SetupEnvironment& Env() const { return m_engine.Environment(); }

    // Synced after each value, so that the log on disk already names the finished steps if the
    // process ends during a later one.
    void Record(const QString& key, const QString& value) {
        m_log->setValue(key, value);
        m_log->sync();
    }

    // Creates the folder with its missing parents; the base is the deepest that existed.
    int CreateFolder(const QString& folder, QString* base, bool* created, const QString& step) {
        *base = DeepestExisting(folder);
        *created = *base != folder;
        // A folder that was already there is its own base and leaves created false, so Rollback
        // does not remove it. With /opt/ present and /opt/a/ wanted, the base is /opt/ and created
        // is true.
        if (m_injected(step)) return EACCES;
        // errno can still be 0 after a failed Qt call, and returning that would read as success,
        // hence the fallback to EACCES.
        if (*created && !QDir().mkpath(folder)) return errno ? errno : EACCES;
        return 0;
    }

    // The order matters: the folder is checked before it is created, the log exists before the
    // first file is copied, and the uninstall entry is written when files, shortcuts and autostart
    // are in place.
    int Steps() {
        const QString source = m_s.libraryFolder + m_s.sourceSubfolder;
        // 1. The files to copy.
        m_progress.Show(text::kScanningCopy);
        QStringList files;  // full source paths
        QString guide;
        const QFileInfoList entries =
            QDir(source).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (!m_s.launcherName.isEmpty() && entry.fileName().compare(m_s.launcherName, Qt::CaseInsensitive) == 0)
                continue;
            files << entry.filePath();
            if (entry.fileName().endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) guide = entry.filePath();
        }
        // With an empty subfolder the scan above has already read the library's own folder, and
        // adding the two here would list them twice.
        if (!m_s.sourceSubfolder.isEmpty()) {
            // The library and its runner go along, to remove the program later.
            files << m_s.libraryFolder + m_s.libraryName << m_s.libraryFolder + QLatin1String(kRunnerName);
        }
        const bool desktop = m_s.desktopShortcut && !Env().desktopFolder.isEmpty();
        // The three fixed steps are the scan, the log and the finish. Ten files with menu, desktop
        // and autostart make 3 + 10 + 1 + 1 + 1 = 16.
        m_progress.SetTotal(3 + int(files.size()) + int(m_s.startMenuShortcuts) + int(desktop) + int(m_s.runAtStartup));
        m_progress.Step();

        // 2. The installation folder.
        m_progress.Show(text::kCreatingFolder);
        // Written back to the state, so the check, the log, the program path and the uninstall
        // command share one spelling of the folder. Remove compares it with the logged one and
        // refuses a mismatch.
        m_s.installFolder = ResolvedFolder(m_s.installFolder);
        if (!IsAcceptableInstallFolder(Env(), m_s.installFolder)) {
            m_ui.Ask(FormatString(text::kUnsafeFolder, {m_s.installFolder}), Buttons::kOk);
            return kErrorInvalidData;
        }
        if (const int error = CreateFolder(m_s.installFolder, &m_base, &m_createdFolder, QStringLiteral("folder")))
            return m_fail(__LINE__, error);

        // 3. A fresh log.
        const QString logPath = m_s.installFolder + QStringLiteral("Setup.ini");
        // Entries of an earlier log must not survive: with ten files now, File0 to File9, an old
        // File10 would be read as the next one.
        UnlinkPath(logPath);
        QFile empty(logPath);
        if (!empty.open(QIODevice::WriteOnly)) return m_fail(__LINE__, errno ? errno : EACCES);
        empty.close();
        // First in the list and undone in reverse order, so the log is deleted after the files it
        // names.
        m_rollback << logPath;
        m_log = std::make_unique<QSettings>(logPath, QSettings::IniFormat);
        Record(QStringLiteral("Files/Folder"), m_s.installFolder);
        Record(QStringLiteral("Files/Base"), m_base);
        m_s.installBase = m_base;
        // Record has synced by now, so a log that cannot be written ends the run before a file is
        // copied.
        if (m_log->status() != QSettings::NoError) return m_fail(__LINE__, EIO);
        m_progress.Step();

        // 4. The files.
        int fileIndex = 0;
        for (const QString& path : files) {
            const QString name = QFileInfo(path).fileName();
            m_progress.Show(text::kCopyingFile, {name});
            const QString target = m_s.installFolder + name;
            // The question comes up when Copy has failed. Cancel ends the run and leads to the
            // rollback; OK goes on to the next file, and the name is logged in both the copied and
            // the passed-over case.
            if (!Copy(path, target, name) && m_ui.Ask(SetupString(text::kCannotCopy), Buttons::kOkCancel) != kAnswerOk)
                return kErrorCancelled;
            // QFile::copy takes over the permissions of the source, so files from a read-only
            // medium would otherwise arrive without write permission for the owner.
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
            // The numbers must run from 0 without a gap, because Remove stops reading at the first
            // one that is absent.
            Record(QStringLiteral("Files/File%1").arg(fileIndex++), name);
            m_rollback << target;
            m_progress.Step();
        }

        const QString program = CSetupEngine::ProgramPath(m_s);
        // Without the file, the bare name leaves it to the desktop to find an icon in its theme.
        const QString icon = QFileInfo::exists(m_s.installFolder + QStringLiteral("quillock.svg"))
                                 ? m_s.installFolder + QStringLiteral("quillock.svg")
                                 : QStringLiteral("quillock");
        // 5. The desktop shortcut (none when the user has no desktop folder).
        if (desktop) {
            m_progress.Show(text::kDesktopShortcut);
            const QString link = Env().desktopFolder + SetupString(text::kShortcutName);
            if (m_injected(QStringLiteral("desktop")) ||
                !WriteProgramEntry(link, m_s.exeName, program, SetupString(text::kShortcutDescription), icon))
                return m_fail(__LINE__, errno ? errno : EACCES);
            m_rollback << link;
            // Shortcut runs first, as the argument: it logs the path under the next number and
            // returns that key. DesktopShortcut therefore holds a name such as "Shortcut0", not a
            // path.
            Record(QStringLiteral("Shortcuts/DesktopShortcut"), Shortcut(link));
            m_progress.Step();
        }
        // 6. Quick Launch: the desktop has no quick-launch bar, so nothing is made.

        // 7. The applications menu folder.
        if (m_s.startMenuShortcuts) {
            m_progress.Show(text::kStartMenuShortcuts);
            if (!ValidMenuName(m_s.startMenuFolder)) return m_fail(__LINE__, EINVAL);
            m_menuFolder = m_engine.MenuFolderPath(m_s.startMenuFolder);
            if (const int error = CreateFolder(m_menuFolder, &m_menuBase, &m_createdMenu, QStringLiteral("menu")))
                return m_fail(__LINE__, error);
            Record(QStringLiteral("Shortcuts/StartMenuFolder"), m_s.startMenuFolder);
            // Remove takes the presence of this key as the sign that a menu folder belongs to the
            // installation.
            Record(QStringLiteral("Shortcuts/StartMenuBase"), m_menuBase);
            const QString link = m_menuFolder + SetupString(text::kShortcutName);
            if (!WriteProgramEntry(link, m_s.exeName, program, SetupString(text::kShortcutDescription), icon))
                return m_fail(__LINE__, errno ? errno : EACCES);
            m_rollback << link;
            Shortcut(link);
            if (!guide.isEmpty()) {
                const QString guideLink = m_menuFolder + SetupString(text::kGuideShortcutName);
                if (!WriteLinkEntry(guideLink, QStringLiteral("User Guide"), guide,
                                    SetupString(text::kGuideDescription)))
                    return m_fail(__LINE__, errno ? errno : EACCES);
                m_rollback << guideLink;
                Shortcut(guideLink);
            }
            m_progress.Step();
        }

        // 8. Start with the session.
        if (m_s.runAtStartup) {
            m_progress.Show(text::kRegisteringStartup);
            // Set before the attempt, so that an entry left by a failed SetAutostart is switched
            // off again. Whether the folder existed must also be found out now, since SetAutostart
            // may create it.
            m_wroteStartup = true;
            m_autostartFolder = QFileInfo(AutostartPath()).absolutePath();
            m_createdAutostartFolder = !QFileInfo::exists(m_autostartFolder);
            if (m_injected(QStringLiteral("startup")) || !SetAutostart(program, true)) return m_fail(__LINE__, EACCES);
            Record(QStringLiteral("Additional/RunOnSystemStartup"), program);
            m_progress.Step();
        }

        // 9. The uninstall entry.
        m_progress.Show(text::kRegisteringUninstall);
        CUninstallStore store(Env().machineStore, m_s.uninstallKey);
        // Has to be read before Write. In an update the entry exists already, the flag stays
        // false, and a rollback leaves the key in place.
        m_createdKey = !store.Read();
        if (m_injected(QStringLiteral("uninstall")) ||
            !store.Write(
                {m_s.versionText, program, CSetupEngine::UninstallCommand(m_s.installFolder, m_s.libraryName)}))
            return m_fail(__LINE__, EACCES);

        // 10. The log is complete.
        m_log->sync();
        // Record does not look at write errors. An error since the first check ends the run here,
        // because Remove depends on a complete log.
        if (m_log->status() != QSettings::NoError) return m_fail(__LINE__, EIO);
        m_progress.Step();
        m_progress.Show(0);
        return 0;
    }

    // Copies over any existing file: a new file beside it replaces the old one
    // in one rename, so a running program keeps its old copy intact.
    bool Copy(const QString& from, const QString& to, const QString& name) {
        if (m_injected(QStringLiteral("copy:") + name)) return false;
        const QString fresh = to + QStringLiteral(".setup-new");
        // QFile::copy does not overwrite, so a leftover from an interrupted run would make the
        // copy fail.
        UnlinkPath(fresh);
        if (!QFile::copy(from, fresh)) return false;
        if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(to).constData()) != 0) {
            UnlinkPath(fresh);
            return false;
        }
        return true;
    }

    // Desktop and menu shortcuts share one running number, which Remove follows from 0 to the
    // first gap.
    QString Shortcut(const QString& path) {
        const QString key = QStringLiteral("Shortcut%1").arg(m_shortcutIndex++);
        Record(QStringLiteral("Shortcuts/") + key, path);
        return key;
    }

    void Rollback() {
        if (m_createdKey) CUninstallStore(Env().machineStore, m_s.uninstallKey).Remove();
        if (m_wroteStartup) SetAutostart(QStringLiteral("/"), false);
        if (m_createdAutostartFolder) RemoveEmptyFolder(m_autostartFolder);
        // QSettings writes pending changes when it is destroyed. Closing it after the deletion
        // could bring the log file back.
        m_log.reset();
        for (auto it = m_rollback.crbegin(); it != m_rollback.crend(); ++it) UnlinkPath(*it);
        // The folders come after the files, because a folder has to be empty to be removed.
        if (m_createdMenu) RemoveCreated(m_menuFolder, m_menuBase);
        if (m_createdFolder) RemoveCreated(m_s.installFolder, m_base);
    }

    // Removes the empty folders this run created, down to their base.
    void RemoveCreated(const QString& folder, const QString& base) {
        // The base was found by climbing from this folder, so comparing lengths is enough to see
        // when it is reached. The first folder that cannot be removed, such as one holding other
        // files, ends the climb.
        QString current = WithoutSlash(folder);
        while (current.size() > WithoutSlash(base).size() && !IsProtectedFolder(Env(), current)) {
            if (RemoveEmptyFolder(current) != 0) return;
            current = QFileInfo(current).absolutePath();
        }
    }

    CSetupEngine& m_engine;
    SetupState& m_s;
    CProgress& m_progress;
    ISetupUi& m_ui;
    std::function<int(int, int)> m_fail;
    std::function<bool(const QString&)> m_injected;
    std::unique_ptr<QSettings> m_log;
    // Files made by this run, in order of creation. Folders are undone through their flag and base
    // instead.
    QStringList m_rollback;
    QString m_base, m_menuFolder, m_menuBase, m_autostartFolder;
    bool m_createdAutostartFolder = false;
    bool m_createdFolder = false, m_createdMenu = false, m_createdKey = false, m_wroteStartup = false;
    int m_shortcutIndex = 0;
};

}  // namespace

// Changes the state in place: installFolder becomes the resolved path and installBase is filled
// in. Fail and Injected are private to the engine, so they are handed over as functions.
int CSetupEngine::Install(SetupState& s, CProgress& progress) {
    CInstallRun run(
        *this, s, progress, m_ui, [this](int line, int status) { return Fail(line, status); },
        [this](const QString& step) { return Injected(step); });
    return run.Run();
}

}  // namespace qk::setup
