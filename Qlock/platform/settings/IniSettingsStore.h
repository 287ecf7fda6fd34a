#pragma once
// The settings store on an INI file: one file per root (the current user's
// branch lives in $XDG_CONFIG_HOME/Tarnwick/CurrentUser.ini). Key paths become
// QSettings groups, so the value "SendSpeed" of "Software\Tarnwick\Quillock\Settings"
// is the line Tarnwick\Quillock\Settings\SendSpeed=... of section [Software]. Each
// value keeps its type in a prefix of its text, as .reg files write them:
// "dword:0000002a", "sz:text", "hex:0a0b", and "hex(<type>):..." for anything
// else (a text that is not UTF-8, a number of the wrong size).
//
// A key exists while it holds a value or a subkey, as QSettings keeps no empty
// groups.

#include <QString>
#include <QStringList>
#include <memory>

#include "options/SettingsStore.h"

class QSettings;

namespace qk {

class CIniSettingsStore : public qk::ISettingsStore {
public:
    explicit CIniSettingsStore(QString iniPath);
    ~CIniSettingsStore() override;

    // The current user's store under $XDG_CONFIG_HOME (default ~/.config).
    static QString CurrentUserPath();

    std::unique_ptr<qk::ISettingsKey> OpenKey(std::string_view path, bool create) override;

    const QString& Path() const { return m_path; }

private:
    friend class CIniSettingsKey;
    std::unique_ptr<qk::ISettingsKey> OpenFrom(const QString& group, std::string_view path, bool create);
    QStringList ChildNames(const QString& group, bool groups) const;
    // Writes the file; false when it could not be written.
    bool Flush();
    bool CanWrite() const;
    // False (with one line on standard error) when the path names anything
    // but a regular file of at most kMaxSettingsFileBytes, or a missing one.
    bool UsableFile() const;
    static constexpr long long kMaxSettingsFileBytes = 1024 * 1024;
    mutable bool m_warned = false;

    QString m_path;
    std::unique_ptr<QSettings> m_settings;  // made by the first OpenKey on a usable file
};

}  // namespace qk
