#pragma once
// The records an installation leaves outside its folder: the uninstall entry
// in the machine's store, desktop entries (the shortcuts) and the session
// autostart entry.

#include <QString>
#include <optional>

namespace qk::setup {

struct UninstallEntry {
    QString displayName;
    QString displayIcon;
    QString uninstallString;
};

class CUninstallStore {
public:
    CUninstallStore(QString storePath, QString keyName);
    std::optional<UninstallEntry> Read() const;
    bool Write(const UninstallEntry& entry);
    // Removes the key with its values; true when none is left.
    bool Remove();

private:
    QString m_storePath;
    QString m_keyPath;
};

// A desktop entry that starts the program (the shortcut on the desktop and in the menu).
bool WriteProgramEntry(const QString& path, const QString& name, const QString& program, const QString& description,
                       const QString& icon);
// A desktop entry that opens a document (the user guide).
bool WriteLinkEntry(const QString& path, const QString& name, const QString& target, const QString& description);

// The session autostart entry of the program.
bool SetAutostart(const QString& program, bool on);
bool AutostartIsOn();
QString AutostartPath();

// Splits the uninstall command into the runner and the library path with its entry point.
struct RunnerCommand {
    QString runner;
    QString library;
    QString entry;
};
std::optional<RunnerCommand> ParseRunnerCommand(const QString& command);

}  // namespace qk::setup
