#pragma once
// Where the setup engine puts things on this machine: the folders of the
// desktop and the applications menu, the machine's registry store that holds
// the uninstall entry, the default installation folder, and the folders that
// must never be removed. Tests build one over a private root.

#include <QString>
#include <QStringList>
#include <functional>

namespace qk::setup {

struct SetupEnvironment {
    QString home;                  // the user's HOME: never removed, never an installation folder
    QString desktopFolder;         // empty when the user has no desktop folder
    QString programsFolder;        // applications/ that holds the menu folders, ending in "/"
    QString machineStore;          // the INI file of the machine root (uninstall entry)
    QString defaultInstallFolder;  // ending in "/"
    QStringList systemFolders;     // never removed, never an installation folder
    // Test seam: true makes the named step fail as a system call would
    // ("copy:<file name>", "folder", "desktop", "menu", "startup", "uninstall").
    std::function<bool(const QString& step)> failAt;

    // The running user's folders: /opt/Quillock/ for root (unless the environment
    // holds QUILLOCK_SETUP_SCOPE=user), ~/.local/opt/Quillock/ otherwise.
    static SetupEnvironment FromSystem();
};

}  // namespace qk::setup
