#pragma once
// Starting the program with the user's session: the XDG autostart entry
// $XDG_CONFIG_HOME/autostart/Quillock.desktop, whose Exec line runs the
// program by its full path.

#include <QString>

#include "options/AutostartEntry.h"

namespace qk {

class CXdgAutostartEntry : public qk::IAutostartEntry {
public:
    // programPath: the program to start; by default the running one (/proc/self/exe).
    explicit CXdgAutostartEntry(QString programPath = {});

    static QString EntryPath();

    bool IsOn() const override;
    bool SetOn(bool on) override;

    // One argument of an Exec key, quoted as freedesktop.org desktop entries
    // require and escaped for the key's string value.
    static QString QuoteExecArgument(const QString& argument);

private:
    QString m_programPath;
};

}  // namespace qk
