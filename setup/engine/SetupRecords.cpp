/*
 * Keeps the traces of an installation outside its folder. The uninstall entry is three text values
 * under one key of an INI store, which is opened anew for each operation. Both kinds of shortcut
 * are put together as text, with their values escaped, and go through one common writer that
 * replaces the file as a whole and marks it executable. The autostart calls pass straight on to
 * CXdgAutostartEntry. Taking an uninstall command apart is separate from this and touches no file.
 */
#include "SetupRecords.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QUrl>
#include <span>

#include "SetupState.h"
#include "settings/IniSettingsStore.h"
#include "settings/XdgAutostartEntry.h"

namespace qk::setup {

namespace {

// Read and Write pick these by position, so the order must match the fields of UninstallEntry.
const char* const kValueNames[] = {"DisplayName", "DisplayIcon", "UninstallString"};

// A missing value and one of another type both give an empty string, which the caller cannot tell
// from an empty text.
QString TextValue(const qk::ISettingsKey& key, const char* name) {
    const auto value = key.QueryValue(name);
    if (!value || value->type != qk::ValueType::kText) return {};
    QByteArray bytes(reinterpret_cast<const char*>(value->data.data()), qsizetype(value->data.size()));
    if (bytes.endsWith('\0')) bytes.chop(1);
    return QString::fromUtf8(bytes);
}

// The closing zero byte is stored as part of the value, so "1.2" takes four bytes. TextValue takes
// one such byte off again.
bool SetText(qk::ISettingsKey& key, const char* name, const QString& text) {
    QByteArray bytes = text.toUtf8();
    bytes.append('\0');
    return key.SetValue(name, qk::ValueType::kText,
                        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
}

// A value of a desktop entry: its escapes for backslash and line breaks.
QString EntryValue(const QString& text) {
    // Unescaped, a line break in a name would end its line, and the rest would be read as a key of
    // its own.
    QString out;
    for (QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

bool WriteEntry(const QString& path, const QString& body) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The result needs no check here: QSaveFile remembers a failed write, commit then fails, and
    // an existing entry stays as it was.
    file.write(body.toUtf8());
    if (!file.commit()) return false;
    // Desktops start only entries marked executable from the desktop folder.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

}  // namespace

CUninstallStore::CUninstallStore(QString storePath, QString keyName)
    : m_storePath(std::move(storePath)), m_keyPath(QStringLiteral("Software\\Uninstall\\") + keyName) {}

// No file or no key gives nullopt; a key that lacks a value still gives an entry, with an empty
// string in its place. Install uses this to tell a new key from an existing one.
std::optional<UninstallEntry> CUninstallStore::Read() const {
    if (!QFileInfo::exists(m_storePath)) return std::nullopt;
    CIniSettingsStore store(m_storePath);
    auto key = store.OpenKey(m_keyPath.toStdString(), false);
    if (!key) return std::nullopt;
    UninstallEntry entry{TextValue(*key, kValueNames[0]), TextValue(*key, kValueNames[1]),
                         TextValue(*key, kValueNames[2])};
    return entry;
}

bool CUninstallStore::Write(const UninstallEntry& entry) {
    CIniSettingsStore store(m_storePath);
    auto key = store.OpenKey(m_keyPath.toStdString(), true);
    // Stops at the first value that fails and leaves the earlier ones written. Install then rolls
    // back and removes the key if the run created it.
    return key && SetText(*key, kValueNames[0], entry.displayName) &&
           SetText(*key, kValueNames[1], entry.displayIcon) && SetText(*key, kValueNames[2], entry.uninstallString);
}

bool CUninstallStore::Remove() {
    if (!QFileInfo::exists(m_storePath)) return true;
    {
        // The inner block ends the life of this store before Read opens the file again, so the
        // result reflects what is in the file.
        CIniSettingsStore store(m_storePath);
        auto key = store.OpenKey(m_keyPath.toStdString(), false);
        if (!key) return true;
        for (const char* name : kValueNames) key->DeleteValue(name);
    }
    return !Read();
}

bool WriteProgramEntry(const QString& path, const QString& name, const QString& program, const QString& description,
                       const QString& icon) {
    const QString folder = QFileInfo(program).absolutePath();
    // Exec has quoting rules of its own, so the program path goes through QuoteExecArgument
    // instead of EntryValue. Unquoted, a space in the path would split it into program and
    // argument.
    const QString body = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\nName=") + EntryValue(name) +
                         QStringLiteral("\nComment=") + EntryValue(description) + QStringLiteral("\nExec=") +
                         CXdgAutostartEntry::QuoteExecArgument(program) + QStringLiteral("\nPath=") +
                         EntryValue(folder) + QStringLiteral("\nIcon=") + EntryValue(icon) +
                         QStringLiteral("\nTerminal=false\nCategories=Utility;Security;\n");
    return WriteEntry(path, body);
}

bool WriteLinkEntry(const QString& path, const QString& name, const QString& target, const QString& description) {
    const QString body = QStringLiteral("[Desktop Entry]\nType=Link\nVersion=1.0\nName=") + EntryValue(name) +
                         QStringLiteral("\nComment=") + EntryValue(description) + QStringLiteral("\nURL=") +
                         EntryValue(QUrl::fromLocalFile(target).toString(QUrl::FullyEncoded)) + QStringLiteral("\n");
    return WriteEntry(path, body);
}

bool SetAutostart(const QString& program, bool on) { return CXdgAutostartEntry(program).SetOn(on); }

QString AutostartPath() { return CXdgAutostartEntry::EntryPath(); }

bool AutostartIsOn() { return CXdgAutostartEntry(QStringLiteral("/")).IsOn(); }

std::optional<RunnerCommand> ParseRunnerCommand(const QString& command) {
    const QStringList words = QProcess::splitCommand(command);
    if (words.size() != 2 || QFileInfo(words[0]).fileName() != QLatin1String(kRunnerName)) return std::nullopt;
    // The last comma separates the entry point, since the path may hold commas too:
    // "/opt/a,b/lib.so,Start" gives "/opt/a,b/lib.so" and "Start". No comma or an empty path is
    // refused, while an empty entry point passes.
    const qsizetype comma = words[1].lastIndexOf(u',');
    if (comma <= 0) return std::nullopt;
    return RunnerCommand{words[0], words[1].left(comma), words[1].mid(comma + 1)};
}

}  // namespace qk::setup
