/*
 * Finds out what is installed and then runs the chosen action. Discover reads the uninstall entry
 * first, then the Setup.ini log in the folder that the entry names, and last the version file of
 * the copy being run, and fills SetupState on the way. RunAction takes that state and calls
 * Remove, Install or both, with CProgress mapping each part onto one progress bar. Errors travel
 * as non-zero results, with 0 for success.
 */
#include "SetupEngine.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <cerrno>

#include "SafePaths.h"
#include "SetupRecords.h"
#include "SetupStrings.h"

namespace qk::setup {

// Maps this part's steps onto its share of the bar: with base 50, weight 50 and 1 of 2 steps done,
// 50 + 50 * 50 / 100 gives 75. The total must not be 0. A textId of 0 moves the bar and keeps the
// text.
void CProgress::Show(int textId, const QStringList& args) {
    m_sink.SetPosition(m_base + m_done * 100 / m_total * m_weight / 100);
    if (textId != 0) m_sink.SetText(FormatString(textId, args));
}

CSetupEngine::CSetupEngine(SetupEnvironment env, ISetupUi& ui) : m_env(std::move(env)), m_ui(ui) {}

int CSetupEngine::Fail(int line, int status) {
    m_ui.ReportInternal(kModuleEngine, line, uint32_t(status));
    return status;
}

// The folder must end in "/", as the names are appended directly. Discover later recognises the
// entry by the "RemoveOnly" after the comma, so the two must change together.
QString CSetupEngine::UninstallCommand(const QString& folder, const QString& libraryName) {
    auto quote = [](const QString& word) {
        QString q = word;
        q.replace(u'"', QStringLiteral("\"\"\""));  // splitCommand's form of a quote inside quotes
        return u'"' + q + u'"';
    };
    return quote(folder + QLatin1String(kRunnerName)) + u' ' +
           quote(folder + libraryName + QStringLiteral(",RemoveOnly"));
}

QString CSetupEngine::MenuFolderPath(const QString& name) const { return NormalFolder(m_env.programsFolder + name); }

void CSetupEngine::Unregister(bool startup) {
    if (startup) SetAutostart(QStringLiteral("/"), false);
    CUninstallStore(m_env.machineStore, SetupString(text::kUninstallKey)).Remove();
}

// Leaves state at 0 without an uninstall entry, 2 when the running library is the installed one,
// and 3 for any other entry.
int CSetupEngine::Discover(SetupState& s) {
    s.uninstallKey = SetupString(text::kUninstallKey);
    s.state = 0;
    s.foreignUninstall = s.runningInstalledCopy = false;
    QString installedFolder;
    if (const auto entry = CUninstallStore(m_env.machineStore, s.uninstallKey).Read()) {
        const auto command = ParseRunnerCommand(entry->uninstallString);
        if (command && command->entry == QLatin1String("RemoveOnly")) {
            installedFolder = NormalFolder(QFileInfo(command->library).absolutePath());
            const QString self = QFileInfo(s.libraryFolder + s.libraryName).canonicalFilePath();
            // canonicalFilePath is empty for a missing file; without the isEmpty test two missing
            // files would count as the same.
            if (!self.isEmpty() && QFileInfo(command->library).canonicalFilePath() == self) {
                s.state = 2;
                s.runningInstalledCopy = true;
            }
        } else {
            // An older generation's uninstaller: its folder is the program's.
            s.foreignUninstall = true;
            const QStringList words = QProcess::splitCommand(entry->uninstallString);
            if (!words.isEmpty()) installedFolder = NormalFolder(QFileInfo(words.first()).absolutePath());
        }
        if (s.state == 0) s.state = 3;
    }

    s.exeName = SetupString(text::kExeName);
    s.startMenuFolder = SetupString(text::kStartMenuFolder);
    // These are the choices of a first installation; the log of an existing one overrides them
    // below.
    s.installFolder = m_env.defaultInstallFolder;
    s.desktopShortcut = true;
    s.startMenuShortcuts = true;
    s.quickLaunchShortcut = false;
    s.runAtStartup = true;
    s.sourceSubfolder = (s.state == 2 || !s.launcherName.isEmpty()) ? QString() : SetupString(text::kSourceSubfolder);

    if (s.state != 0) {
        s.installFolder = installedFolder;
        const QString logPath = installedFolder + QStringLiteral("Setup.ini");
        auto corrupted = [&](int error) {
            // Only OK removes the registration, but the error is returned either way, so discovery
            // ends here.
            if (m_ui.Ask(SetupString(text::kCorruptedInstallation), Buttons::kOkCancel) == kAnswerOk) Unregister(true);
            return error;
        };
        if (!QFileInfo(logPath).isFile()) {
            // An older uninstaller may have left no log; discovery then goes on with its folder
            // and the default choices.
            if (!s.foreignUninstall) return corrupted(kErrorFileNotFound);
        } else {
            QSettings log(logPath, QSettings::IniFormat);
            const QString folder = log.value(QStringLiteral("Files/Folder")).toString();
            // A log that names another folder than the one it lies in is not ours to act on.
            if (folder.isEmpty() || NormalFolder(folder) != installedFolder) return corrupted(kErrorFileNotFound);
            s.installFolder = installedFolder;
            s.installBase = log.value(QStringLiteral("Files/Base")).toString();
            // For the shortcuts and autostart the presence of the key is what counts, not its
            // value.
            s.startMenuShortcuts = log.contains(QStringLiteral("Shortcuts/StartMenuBase"));
            s.startMenuFolder = log.value(QStringLiteral("Shortcuts/StartMenuFolder"), s.startMenuFolder).toString();
            s.desktopShortcut = log.contains(QStringLiteral("Shortcuts/DesktopShortcut"));
            s.quickLaunchShortcut = log.contains(QStringLiteral("Shortcuts/QuickLaunchShortcut"));
            s.runAtStartup = log.contains(QStringLiteral("Additional/RunOnSystemStartup"));
        }
    }

    const QString versionPath = s.libraryFolder + s.sourceSubfolder + SetupString(text::kVersionFile);
    QFile version(versionPath);
    if (!version.open(QIODevice::ReadOnly)) {
        const int error = errno ? errno : ENOENT;
        m_ui.Tell(QStringLiteral("Popici!"), versionPath);
        return error;
    }
    QByteArray line = version.read(63);
    if (line.isNull() || version.error() != QFileDevice::NoError) {
        m_ui.Ask(SetupString(text::kVersionCorrupted), Buttons::kOk);
        return EIO;
    }
    // Keeps the first line whatever its line ending. The second cut is for a line feed before the
    // first carriage return: "1.2\n3\r\n" becomes "1.2\n3" and then "1.2".
    const qsizetype end = line.indexOf('\r') >= 0 ? line.indexOf('\r') : line.indexOf('\n');
    if (end >= 0) line.truncate(end);
    if (const qsizetype lf = line.indexOf('\n'); lf >= 0) line.truncate(lf);
    s.versionText = QString::fromUtf8(line);
    return 0;
}

int CSetupEngine::RunAction(SetupState& s, IProgressSink& sink) {
    if (s.state == kActionUpdate) {
        CProgress removal(sink, 0, 50);
        // An update removes first and installs after, each on half of the bar. A failed removal
        // returns at once, so nothing is installed over a half-removed copy.
        if (const int result = Remove(s, removal)) return result;
        CProgress install(sink, 50, 50);
        return Install(s, install);
    }
    CProgress progress(sink, 0, 100);
    // Any state other than update or remove leads to Install.
    return s.state == kActionRemove ? Remove(s, progress) : Install(s, progress);
}

}  // namespace qk::setup
