#include "XdgAutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace qk {

CXdgAutostartEntry::CXdgAutostartEntry(QString programPath) : m_programPath(std::move(programPath)) {
    if (m_programPath.isEmpty()) m_programPath = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

QString CXdgAutostartEntry::EntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/Quillock.desktop");
}

bool CXdgAutostartEntry::IsOn() const {
    QFile entry(EntryPath());
    return entry.open(QIODevice::ReadOnly);
}

bool CXdgAutostartEntry::SetOn(bool on) {
    const QString path = EntryPath();
    if (!on) return !QFileInfo::exists(path) || QFile::remove(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile entry(path);  // replaced whole, never left half-written
    if (!entry.open(QIODevice::WriteOnly)) return false;
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Quillock\nExec=") +
                         QuoteExecArgument(m_programPath) + QStringLiteral("\nTerminal=false\n");
    entry.write(text.toUtf8());
    return entry.commit();
}

QString CXdgAutostartEntry::QuoteExecArgument(const QString& argument) {
    // Inside a quoted argument '"', '`', '$' and '\' take a backslash; '%'
    // would start a field code, so it is doubled.
    QString quoted = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        if (c == u'%') quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    // The Exec value is a string value, whose own escapes apply first when it is
    // read: every backslash is doubled, and line breaks and tabs are escaped.
    QString value;
    for (QChar c : quoted) {
        if (c == u'\\')
            value += QStringLiteral("\\\\");
        else if (c == u'\n')
            value += QStringLiteral("\\n");
        else if (c == u'\t')
            value += QStringLiteral("\\t");
        else if (c == u'\r')
            value += QStringLiteral("\\r");
        else
            value += c;
    }
    return value;
}

}  // namespace qk
