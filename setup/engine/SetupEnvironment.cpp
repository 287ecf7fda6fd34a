/*
 * Works out the folders and the store file that the rest of setup takes as given. One choice, root
 * or per-user scope, selects the menu folder, the store and the default installation folder
 * together, so the three fit each other. The list of protected folders is built last, because it
 * takes in the home, desktop and menu folders found before it.
 */
#include "SetupEnvironment.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "SafePaths.h"

namespace qk::setup {

namespace {

// cleanPath drops a closing slash except for the root, so "/a//b/" becomes "/a/b/" while "/" stays
// "/" and does not turn into "//".
QString WithSlash(QString path) {
    path = QDir::cleanPath(path);
    if (!path.endsWith(u'/')) path += u'/';
    return path;
}

}  // namespace

SetupEnvironment SetupEnvironment::FromSystem() {
    SetupEnvironment env;
    // Kept without a closing slash, because the comparison with the desktop folder and the parts
    // appended below, such as "/.local", need that form.
    env.home = WithoutSlash(ResolvedFolder(QDir::homePath()));
    // Root installs for the machine unless QUILLOCK_SETUP_SCOPE=user asks for a per-user installation.
    const bool root = geteuid() == 0 && qgetenv("QUILLOCK_SETUP_SCOPE") != "user";
    // The desktop folder of the XDG user dirs; when it is HOME itself the user has none.
    const QString desktop = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    // Qt may name a desktop folder that does not exist. The field then stays empty, and Install
    // leaves the desktop shortcut out.
    if (!desktop.isEmpty() && desktop != env.home && QDir(desktop).exists())
        env.desktopFolder = ResolvedFolder(desktop);
    env.programsFolder = root ? QStringLiteral("/usr/local/share/applications/")
                              : WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                          QStringLiteral("/applications"));
    env.programsFolder = ResolvedFolder(env.programsFolder);
    // In the per-user scope the store lies below the user's own configuration folder, so writing
    // it takes no root rights.
    env.machineStore = root ? QStringLiteral("/etc/Tarnwick/LocalMachine.ini")
                            : QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                  QStringLiteral("/Tarnwick/LocalMachine.ini");
    env.defaultInstallFolder =
        ResolvedFolder(root ? QStringLiteral("/opt/Quillock") : env.home + QStringLiteral("/.local/opt/Quillock"));
    env.systemFolders = {QStringLiteral("/bin"),
                         QStringLiteral("/boot"),
                         QStringLiteral("/dev"),
                         QStringLiteral("/etc"),
                         QStringLiteral("/lib"),
                         QStringLiteral("/lib32"),
                         QStringLiteral("/lib64"),
                         QStringLiteral("/opt"),
                         QStringLiteral("/proc"),
                         QStringLiteral("/root"),
                         QStringLiteral("/run"),
                         QStringLiteral("/sbin"),
                         QStringLiteral("/srv"),
                         QStringLiteral("/sys"),
                         QStringLiteral("/tmp"),
                         QStringLiteral("/usr"),
                         QStringLiteral("/usr/local"),
                         QStringLiteral("/usr/local/share"),
                         QStringLiteral("/usr/share"),
                         QStringLiteral("/var"),
                         QStringLiteral("/home"),
                         QStringLiteral("/media"),
                         QStringLiteral("/mnt"),
                         env.home + QStringLiteral("/.local"),
                         env.home + QStringLiteral("/.local/share"),
                         env.home + QStringLiteral("/.config"),
                         QDir::cleanPath(env.programsFolder)};
    if (!env.desktopFolder.isEmpty()) env.systemFolders << QDir::cleanPath(env.desktopFolder);
    // Linked system folders (/bin → usr/bin) count under both names.
    for (const QString& folder : QStringList(env.systemFolders)) {
        // The loop walks a copy because its body appends to the list. canonicalFilePath is empty
        // for a folder that does not exist, so such a folder stays listed under its plain name
        // alone.
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (!real.isEmpty() && real != folder) env.systemFolders << real;
    }
    return env;
}

}  // namespace qk::setup
