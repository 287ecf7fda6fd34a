#pragma once
// The installation state of one setup run: found by state discovery, edited by
// the wizard, acted on by the engine.

#include <QString>

namespace qk::setup {

struct SetupState {
    // 0 not installed, 2 installed and this library is the installed copy,
    // 3 installed from another copy; once chosen, the action: 0 install,
    // 1 update (reinstall), 2 remove.
    int state = 0;
    QString launcherName;               // excluded from the copied files ("-o")
    QString uninstallKey;               // "Kwel"
    bool foreignUninstall = false;      // the uninstall command is not our runner's
    bool runningInstalledCopy = false;  // the uninstall command names this very library
    QString sourceSubfolder;            // "Program/" below the library folder, or empty
    QString exeName;                    // "Quillock"
    QString versionText;                // first line of the "version" file
    QString startMenuFolder;            // the menu folder's name
    QString installFolder;              // always ends in "/"
    QString installBase;                // Base from the log of an installed copy
    bool desktopShortcut = true;
    bool startMenuShortcuts = true;
    bool quickLaunchShortcut = false;  // kept for the log; there is no Quick Launch bar here
    bool runAtStartup = true;
    int osCode = 6;
    QString libraryFolder;  // this library's folder, ending in "/"
    QString libraryName;    // this library's file name
};

// The action values of `state` once chosen.
inline constexpr int kActionInstall = 0;
inline constexpr int kActionUpdate = 1;
inline constexpr int kActionRemove = 2;

// The small program that runs an entry point of the library (the uninstall command).
inline constexpr const char* kRunnerName = "quillock-rundll";

}  // namespace qk::setup
