/*
 * Builds password databases in memory, writes them to disk with the program's own storage code,
 * and reaches the settings and saved files of a test from the test process. CTestDatabase gathers
 * entries until Save seals them, while SaveStreamFile seals raw bytes without any database object.
 * The settings functions share one helper that opens the ini store anew for each call.
 * StoredPassword and FolderCount run quillock-cli on a file, so they see only what has been saved.
 */
#include "TestDatabase.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "AppHarness.h"
#include "common/resource_strings.h"
#include "database/DbLock.h"
#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "database/PwdWebItem.h"
#include "pagedesc/IePageInfo.h"
#include "envelope/EnvelopeCodec.h"
#include "envelope/FileEnvelope.h"
#include "envelope/PwdCipher.h"
#include "envelope/SilentStorageUi.h"
#include "rsc/string_table.h"
#include "settings/IniSettingsStore.h"

namespace qk::test {

CTestDatabase::CTestDatabase() : m_db(std::make_unique<CPwdDatabase>()) {
    // The file header text is string 1007 of the table.
    qk::SetResourceStrings(&qk::rsc::LinkedStrings());
}

// Defined here because the header only declares CPwdDatabase, and unique_ptr needs the complete
// type to delete it.
CTestDatabase::~CTestDatabase() = default;

uint32_t CTestDatabase::AddAppLogin(const AppLogin& login) {
    auto entry = std::make_unique<CPwdAppItem>();
    entry->SetName(login.name);
    entry->SetUserName(login.userName);
    entry->SetPassword(login.password.c_str(), true);
    entry->SetKeySequence(login.keySequence);
    entry->SetProgramPath(login.programPath);
    entry->SetWindowTitle(login.windowTitle);
    entry->SetMatchFlags(login.matchFlags);
    entry->SetFlags(login.flags);
    // Ownership moves to the database below; this pointer is kept to ask for the id afterwards.
    CPwdAppItem* raw = entry.get();
    uint32_t root = 0;
    m_db->RootFolder(kKindApp, &root);
    m_db->AddEntry(root, std::move(entry));
    // A negative slot means none, so 0 is a usable slot. The assignment goes by entry id and
    // therefore follows AddEntry.
    if (login.quickSlot >= 0) m_db->AssignQuickSlot(raw->Id(), login.quickSlot, true);
    return raw->Id();
}

uint32_t CTestDatabase::AddNote(const std::string& name, const std::string& text, uint16_t flags, int quickSlot) {
    auto entry = CreatePwdEntry(kKindNote);
    entry->SetName(name);
    // The body of a note is kept in the comment of the entry.
    entry->SetComment(text);
    entry->SetFlags(flags);
    CPwdItem* raw = entry.get();
    uint32_t root = 0;
    m_db->RootFolder(kKindNote, &root);
    m_db->AddEntry(root, std::move(entry));
    if (quickSlot >= 0) m_db->AssignQuickSlot(raw->Id(), quickSlot, true);
    return raw->Id();
}

uint32_t CTestDatabase::AddWebLogin(const std::string& name, std::unique_ptr<CIePageInfo> page, uint16_t webMode,
                                    uint16_t flags, int quickSlot) {
    auto entry = std::make_unique<CPwdWebItem>();
    entry->SetName(name);
    // The page is handed over here, so the caller's pointer is null after the call.
    entry->SetPage(std::move(page));
    entry->SetWebMode(webMode);
    entry->SetFlags(flags);
    CPwdWebItem* raw = entry.get();
    uint32_t root = 0;
    m_db->RootFolder(kKindWeb, &root);
    m_db->AddEntry(root, std::move(entry));
    if (quickSlot >= 0) m_db->AssignQuickSlot(raw->Id(), quickSlot, true);
    return raw->Id();
}

bool CTestDatabase::Save(const QString& path, bool classic) {
    // The lock is a local of this method and so is held until the save has finished.
    CDbLock lock(m_db.get());
    CPwdCipher cipher;
    cipher.SetKey(std::string_view());
    CSilentStorageUi ui;
    CStorageContext context{lock, cipher, ui, nullptr, {}, nullptr};
    context.saveFormat = classic ? qk::storage::FileFormat::kClassic : qk::storage::FileFormat::kHardened;
    return qk::storage::SaveFile(context, path.toStdString()).Code() == 0;
}

bool SaveStreamFile(const QString& path, const std::vector<uint8_t>& stream) {
    // Repeated here because a test may call this function without ever creating a CTestDatabase,
    // whose constructor otherwise installs the table.
    qk::SetResourceStrings(&qk::rsc::LinkedStrings());
    CPwdCipher cipher;
    cipher.SetKey(std::string_view());
    CSilentStorageUi ui;
    // The bytes are sealed as they are, with no parsing before it, which lets a test store a
    // truncated or malformed stream.
    const auto sealed = qk::storage::SealStream(cipher, ui, stream.data(), uint32_t(stream.size()));
    const std::vector<uint8_t> image = qk::storage::FileImage(sealed);
    QFile file(path);
    // A short write counts as failure just as a failed open does.
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(image.data()), qint64(image.size())) == qint64(image.size());
}

namespace {

// Each call replaces the static store with a new one for the given folders. The store outlives the
// call that made it, but only until the next one, so a key has to be used and dropped before
// SettingsKey runs again.
std::unique_ptr<ISettingsKey> SettingsKey(const CTestFolders& folders) {
    static std::unique_ptr<CIniSettingsStore> store;
    store = std::make_unique<CIniSettingsStore>(folders.Config() + QStringLiteral("/Tarnwick/CurrentUser.ini"));
    return store->OpenKey("Software\\Tarnwick\\Quillock\\Settings", true);
}

}  // namespace

void SetSetting(const CTestFolders& folders, const std::string& name, uint32_t value) {
    // Numbers are stored lowest byte first: 258 (0x0102) becomes 02 01 00 00.
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    if (auto key = SettingsKey(folders)) key->SetValue(name, ValueType::kNumber, bytes);
}

void SetSetting(const CTestFolders& folders, const std::string& name, const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // The terminating zero belongs to the stored value, so "ab" takes three bytes.
    bytes.push_back(0);
    if (auto key = SettingsKey(folders)) key->SetValue(name, ValueType::kText, bytes);
}

// The bytes come back raw: a number as four bytes with the lowest first, a text as written by
// SetSetting with its closing zero.
std::optional<std::vector<uint8_t>> GetSetting(const CTestFolders& folders, const std::string& name) {
    auto key = SettingsKey(folders);
    if (!key) return std::nullopt;
    auto value = key->QueryValue(name);
    if (!value) return std::nullopt;
    return value->data;
}

std::optional<std::string> StoredPassword(const QString& path, const std::string& name) {
    // Read back by quillock-cli, the program's own reader for every file format.
    QProcess cli;
    cli.start(CQuillockRun::BinFolder() + QStringLiteral("/quillock-cli"),
              {QStringLiteral("export"), path, QStringLiteral("--with-passwords"), QStringLiteral("--password-stdin")});
    // The line answers --password-stdin, and closing the channel gives the tool an end of input
    // instead of a wait for more.
    cli.write("\n");
    cli.closeWriteChannel();
    // A tool that cannot be started fails the wait too and ends here.
    if (!cli.waitForFinished(20000) || cli.exitCode() != 0) return std::nullopt;
    const QJsonObject exported = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
    // The first entry of that name wins, in folder order and whatever its kind. One without a
    // password value gives "" and not nullopt.
    for (const QJsonValue& folder : exported.value(QStringLiteral("folders")).toArray())
        for (const QJsonValue& entry : folder.toObject().value(QStringLiteral("entries")).toArray())
            if (entry.toObject().value(QStringLiteral("name")).toString() == QString::fromStdString(name))
                return entry.toObject().value(QStringLiteral("password")).toString().toStdString();
    return std::nullopt;
}

int FolderCount(const QString& path) {
    QProcess cli;
    cli.start(CQuillockRun::BinFolder() + QStringLiteral("/quillock-cli"),
              {QStringLiteral("export"), path, QStringLiteral("--password-stdin")});
    cli.write("\n");
    cli.closeWriteChannel();
    if (!cli.waitForFinished(20000) || cli.exitCode() != 0) return -1;
    // An export without a folder list counts as 0, so -1 stays reserved for a failed run.
    return static_cast<int>(QJsonDocument::fromJson(cli.readAllStandardOutput())
                                .object()
                                .value(QStringLiteral("folders"))
                                .toArray()
                                .size());
}

// Has to run before the program is launched, as both values are meant for its start: the path
// names the file and the switch has it opened.
void OpenAtStart(const CTestFolders& folders, const QString& database) {
    SetSetting(folders, "DefFilePath", database.toStdString());
    SetSetting(folders, "AutoReadAtStart", 1u);
}

}  // namespace qk::test
