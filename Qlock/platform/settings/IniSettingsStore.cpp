#include "IniSettingsStore.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <cstdio>

#include "IniValueCodec.h"

namespace qk {

namespace {

QString FromView(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString Join(const QString& group, const QString& name) { return group.isEmpty() ? name : group + u'/' + name; }

// Registry names compare without regard to case; QSettings' do not.
QString FindCaseless(const QStringList& names, const QString& name) {
    for (const QString& candidate : names)
        if (candidate.compare(name, Qt::CaseInsensitive) == 0) return candidate;
    return {};
}

}  // namespace

class CIniSettingsKey : public qk::ISettingsKey {
public:
    CIniSettingsKey(CIniSettingsStore& store, QString group) : m_store(store), m_group(std::move(group)) {}

    std::unique_ptr<qk::ISettingsKey> OpenSubkey(std::string_view path, bool create) override {
        return m_store.OpenFrom(m_group, path, create);
    }

    std::optional<qk::StoredValue> QueryValue(std::string_view name) const override {
        QString key = ExistingValue(FromView(name));
        if (key.isEmpty()) return std::nullopt;
        QVariant v = m_store.m_settings->value(Join(m_group, key));
        // An unquoted comma in a hand-edited file makes QSettings split the text.
        QString text = v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString();
        return qk::DecodeIniValue(text);
    }

    bool SetValue(std::string_view name, qk::ValueType type, std::span<const uint8_t> data) override {
        QString key = ExistingValue(FromView(name));
        if (key.isEmpty()) key = FromView(name);
        QSettings& s = *m_store.m_settings;
        s.setValue(Join(m_group, key), qk::EncodeIniValue({type, {data.begin(), data.end()}}));
        return m_store.Flush();
    }

    bool DeleteValue(std::string_view name) override {
        QString key = ExistingValue(FromView(name));
        if (key.isEmpty()) return false;
        m_store.m_settings->remove(Join(m_group, key));
        return m_store.Flush();
    }

private:
    QString ExistingValue(const QString& name) const {
        return FindCaseless(m_store.ChildNames(m_group, /*groups=*/false), name);
    }

    CIniSettingsStore& m_store;
    QString m_group;
};

CIniSettingsStore::CIniSettingsStore(QString iniPath) : m_path(std::move(iniPath)) {}

CIniSettingsStore::~CIniSettingsStore() = default;

QString CIniSettingsStore::CurrentUserPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tarnwick/CurrentUser.ini");
}

bool CIniSettingsStore::UsableFile() const {
    // QSettings reads whatever the path names: a FIFO would block it for
    // ever, a device or a huge file would be read without end.
    struct stat st;
    const QByteArray path = QFile::encodeName(m_path);
    bool usable = false;
    if (::stat(path.constData(), &st) != 0)
        usable = errno == ENOENT;  // not there yet: written at the first save
    else
        usable = S_ISREG(st.st_mode) && st.st_size <= kMaxSettingsFileBytes;
    if (!usable && !m_warned) {
        m_warned = true;
        std::fprintf(stderr,
                     "Quillock: the settings file %s is not a regular file of at most 1 MiB; the defaults are used and "
                     "nothing is written there\n",
                     path.constData());
    }
    return usable;
}

std::unique_ptr<qk::ISettingsKey> CIniSettingsStore::OpenKey(std::string_view path, bool create) {
    if (!UsableFile()) return nullptr;
    if (create && !CanWrite()) return nullptr;
    // QSettings reads its file as it is made: only once the file is known to be one.
    if (!m_settings) m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
    m_settings->sync();  // take in what another process wrote meanwhile
    return OpenFrom(QString(), path, create);
}

std::unique_ptr<qk::ISettingsKey> CIniSettingsStore::OpenFrom(const QString& group, std::string_view path,
                                                              bool create) {
    QString current = group;
    for (const QString& part : FromView(path).split(u'\\', Qt::SkipEmptyParts)) {
        QString existing = FindCaseless(ChildNames(current, /*groups=*/true), part);
        if (existing.isEmpty()) {
            if (!create) return nullptr;
            existing = part;  // comes into being with its first value
        }
        current = Join(current, existing);
    }
    return std::make_unique<CIniSettingsKey>(*this, current);
}

QStringList CIniSettingsStore::ChildNames(const QString& group, bool groups) const {
    m_settings->beginGroup(group);
    QStringList names = groups ? m_settings->childGroups() : m_settings->childKeys();
    m_settings->endGroup();
    return names;
}

bool CIniSettingsStore::Flush() {
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError) return false;
    // The settings hold secrets (the default passphrase): readable by their
    // owner only, whatever the umask. Later rewrites keep these permissions.
    constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (QFile::exists(m_path) && QFile::permissions(m_path) != kOwnerOnly) QFile::setPermissions(m_path, kOwnerOnly);
    return true;
}

bool CIniSettingsStore::CanWrite() const {
    QFileInfo file(m_path);
    if (file.exists()) return file.isFile() && file.isReadable() && file.isWritable();
    QString folder = file.absolutePath();
    return QDir().mkpath(folder) && QFileInfo(folder).isWritable();
}

}  // namespace qk
