/*
 * Builds a throwaway home, system folders and distribution under one temporary root and runs the
 * setup engine on them. SetUp fills m_env with paths inside that root, so the engine is given
 * these folders in place of the user's own. Discover produces a SetupState, and Run hands it to
 * the engine for one action. Snapshot, Log and StopCalls then let a test examine what the action
 * left on disk.
 */
#include "SetupFixture.h"

#include <QDirIterator>
#include <QFileInfo>
#include <cstdlib>

#include "SafePaths.h"

namespace qk::setup::test {

// Creates missing parent folders first. A failed ASSERT leaves only this function, so the caller
// carries on with the test already marked as failed.
void SetupFixture::WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

void SetupFixture::SetUp() {
    ASSERT_TRUE(m_root.isValid());
    m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    m_oldDataHome = qgetenv("XDG_DATA_HOME");
    // Relative names are appended directly, so root has to end with a slash.
    const QString root = ResolvedFolder(m_root.path());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("home/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("home/.local/share")).toUtf8());
    for (const char* folder : {"home/Desktop", "home/.local/share/applications", "home/.config", "etc", "usr/bin"})
        QDir().mkpath(root + QLatin1String(folder));
    m_env.home = root + QStringLiteral("home");
    m_env.desktopFolder = root + QStringLiteral("home/Desktop/");
    m_env.programsFolder = root + QStringLiteral("home/.local/share/applications/");
    m_env.machineStore = root + QStringLiteral("etc/LocalMachine.ini");
    m_env.defaultInstallFolder = root + QStringLiteral("home/.local/opt/Quillock/");
    // These entries carry no closing slash, so it is stripped from the two folders that have one.
    // The default install folder lies below home/.local, which is listed, but is not an entry
    // itself.
    m_env.systemFolders = {root + QStringLiteral("usr"),          root + QStringLiteral("etc"),
                           root + QStringLiteral("home/.local"),  root + QStringLiteral("home/.local/share"),
                           root + QStringLiteral("home/.config"), WithoutSlash(m_env.programsFolder),
                           WithoutSlash(m_env.desktopFolder)};
    m_install = m_env.defaultInstallFolder;

    // The distribution: launcher, library, runner, and Program/ with the program.
    m_dist = root + QStringLiteral("dist/");
    WriteFile(m_dist + QStringLiteral("install"), "launcher");
    WriteFile(m_dist + QStringLiteral("libsetup.so"), "library");
    WriteFile(m_dist + QLatin1String(kRunnerName), "runner");
    const QString program = m_dist + QStringLiteral("Program/");
    WriteFile(program + QStringLiteral("version"), "Quillock 2.5.2\nsecond line\n");
    WriteFile(program + QStringLiteral("libQkoRscEN.so"), "resources");
    WriteFile(program + QStringLiteral("quillock.svg"), "<svg/>");
    WriteFile(program + QStringLiteral("guide.pdf"), "%PDF");
    // The stand-in program records its calls and exits with the code in stop-code ("hang": never).
    WriteFile(program + QStringLiteral("Quillock"),
              QStringLiteral("#!/bin/sh\necho \"$0 $*\" >> '%1stop-calls'\ncode=$(cat '%1stop-code')\n"
                             "[ \"$code\" = hang ] && exec sleep 30\nexit \"$code\"\n")
                  .arg(root)
                  .toUtf8());
    // WriteFile creates a plain file, and the script cannot be started without the execute bit.
    QFile::setPermissions(program + QStringLiteral("Quillock"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SetStopCode(QStringLiteral("1"));
}

void SetupFixture::TearDown() {
    qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
    qputenv("XDG_DATA_HOME", m_oldDataHome);
}

// Without a result pointer, discovery is expected to succeed; with one, the caller gets the code
// and judges it. The state is returned in both cases.
SetupState SetupFixture::Discover(bool fromInstalledCopy, int* result) {
    SetupState s;
    s.libraryFolder = fromInstalledCopy ? m_install : m_dist;
    s.libraryName = QStringLiteral("libsetup.so");
    CSetupEngine engine(m_env, m_ui);
    const int r = engine.Discover(s);
    if (result) {
        *result = r;
    } else {
        EXPECT_EQ(r, 0);
    }
    return s;
}

// Discovers afresh before the action, so each run starts from what is on disk. RemoveSelf follows
// only a successful removal started from the installed copy; its failure is reported as a test
// failure and does not change the returned code.
int SetupFixture::Run(int action, bool fromInstalledCopy) {
    SetupState s = Discover(fromInstalledCopy);
    s.state = action;
    CSetupEngine engine(m_env, m_ui);
    const int result = engine.RunAction(s, m_progress);
    if (result == 0 && action == kActionRemove && fromInstalledCopy) {
        EXPECT_EQ(engine.RemoveSelf(s), 0);
    }
    return result;
}

// Maps each path below the root to a short form of its content, so two snapshots can be compared
// directly. With root /tmp/a, the folder /tmp/a/usr/bin is stored as "/usr/bin" with the content
// "dir". Hidden entries are needed because .config and .local are among them.
std::map<std::string, std::string> SetupFixture::Snapshot() const {
    std::map<std::string, std::string> files;
    QDirIterator it(m_root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // The script adds a line here on each run, which would make snapshots differ for that
        // reason alone.
        if (info.fileName() == QLatin1String("stop-calls")) continue;
        QByteArray content = info.isSymLink() ? "link:" + info.symLinkTarget().toUtf8() : QByteArray("dir");
        // isFile() follows links, so links are excluded here and stay recorded by their target.
        if (info.isFile() && !info.isSymLink()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) content = file.readAll();
        }
        // Only the first 40 bytes count, so a change further into a file does not show.
        files[path.mid(m_root.path().size()).toStdString()] = content.left(40).toStdString();
    }
    return files;
}

std::unique_ptr<QSettings> SetupFixture::Log() const {
    return std::make_unique<QSettings>(m_install + QStringLiteral("Setup.ini"), QSettings::IniFormat);
}

// The script reads this file each time it runs, so a new code takes effect from the next call.
void SetupFixture::SetStopCode(const QString& code) {
    WriteFile(ResolvedFolder(Root()) + QStringLiteral("stop-code"), code.toUtf8());
}

// Returns one entry per run, holding the script's path and arguments; the list is empty if it
// never ran. Skipping empty parts drops the piece after the last newline, so "a\nb\n" gives two
// entries.
QStringList SetupFixture::StopCalls() const {
    QFile calls(ResolvedFolder(Root()) + QStringLiteral("stop-calls"));
    if (!calls.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(calls.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace qk::setup::test
