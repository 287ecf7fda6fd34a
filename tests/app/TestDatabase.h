#pragma once
// Database files and settings for the end-to-end tests, written with the
// program's own code: entries of every kind saved under the default
// passphrase (so the program opens them without asking), and the settings
// store of a test's config folder.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {
class CPwdDatabase;
class CIePageInfo;
}  // namespace qk

namespace qk::test {

class CTestFolders;

struct AppLogin {
    std::string name;
    std::string userName;
    std::string password;
    std::string keySequence = "<USERNAME><_TAB><PASSWORD>";
    std::string programPath;  // file name only unless fullPath
    std::string windowTitle;
    uint16_t matchFlags = 0x0003;  // program and title
    uint16_t flags = 0;            // 0x0001 automatic login, 0x0010 marked
    int quickSlot = -1;
};

class CTestDatabase {
public:
    CTestDatabase();
    ~CTestDatabase();
    uint32_t AddAppLogin(const AppLogin& login);
    // A web login filled from `page` (its stored values) in web mode `webMode`.
    uint32_t AddWebLogin(const std::string& name, std::unique_ptr<CIePageInfo> page, uint16_t webMode,
                         uint16_t flags = 0, int quickSlot = -1);
    uint32_t AddNote(const std::string& name, const std::string& text, uint16_t flags = 0, int quickSlot = -1);
    // Saves under the default passphrase, as a new database is saved (or in
    // the classic format); false on failure.
    bool Save(const QString& path, bool classic = false);

private:
    std::unique_ptr<CPwdDatabase> m_db;
};

// A classic-format file under the default passphrase whose database stream
// is `stream` exactly as given, however little of a database it holds.
bool SaveStreamFile(const QString& path, const std::vector<uint8_t>& stream);

// Writes numbers and texts into "Software\Tarnwick\Quillock\Settings" of the test's store.
void SetSetting(const CTestFolders& folders, const std::string& name, uint32_t value);
void SetSetting(const CTestFolders& folders, const std::string& name, const std::string& text);
// A value of "Settings" as the program stored it; nullopt when it is missing.
std::optional<std::vector<uint8_t>> GetSetting(const CTestFolders& folders, const std::string& name);
// The password of the application login named `name` in the file at `path`
// (saved without a master password), as quillock-cli reads it; nullopt when either is missing.
std::optional<std::string> StoredPassword(const QString& path, const std::string& name);
// The number of folders in the file at `path` (saved without a master password),
// as quillock-cli reads it; -1 when it cannot be read.
int FolderCount(const QString& path);
// The program's settings to open `database` at start.
void OpenAtStart(const CTestFolders& folders, const QString& database);

}  // namespace qk::test
