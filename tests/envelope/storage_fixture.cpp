/*
 * Gives each file test its own temporary folder and the resource strings, and removes both
 * afterwards. AddLogin and Logins write and list application logins in the database, while ReadAll
 * and WriteAll move whole files as raw bytes, so tests can compare or alter them.
 */
#include "storage_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "common/resource_strings.h"
#include "database/PwdAppItem.h"
#include "rsc/string_table.h"

namespace qk {

void StorageFixture::SetUp() {
    qk::SetResourceStrings(&qk::rsc::LinkedStrings());
    std::string pattern = (std::filesystem::temp_directory_path() / "qk-storage-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs a writable buffer, and `pattern` then holds
    // the real folder name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
}

void StorageFixture::TearDown() {
    std::filesystem::remove_all(m_folder);
    qk::SetResourceStrings(nullptr);
}

void StorageFixture::AddLogin(const std::string& name, const std::string& user, const std::string& password) {
    auto item = std::make_unique<CPwdAppItem>();
    item->SetName(name);
    item->SetUserName(user);
    item->SetPassword(password.c_str(), true);
    item->SetKeySequence("<USERNAME><_TAB><PASSWORD><_ENTER>");
    uint32_t rootId = 0;
    m_db.RootFolder(qk::kKindApp, &rootId);
    std::unique_ptr<CPwdItem> entry = std::move(item);
    ASSERT_TRUE(m_db.AddEntry(rootId, std::move(entry)));
}

std::vector<std::string> StorageFixture::Logins() const {
    std::vector<std::string> out;
    for (const auto& folder : *m_db.FolderListOf(qk::kKindApp))
        for (const auto& entry : folder->Entries()) {
            // The cast is unchecked: entries in folders of this kind must be application logins,
            // as AddLogin makes them.
            const auto& app = static_cast<const CPwdAppItem&>(*entry);
            out.push_back(folder->Name() + "/" + app.Name() + "/" + app.UserName() + "/" +
                          std::string(app.PasswordValue().view()));
        }
    return out;
}

std::vector<uint8_t> StorageFixture::ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void StorageFixture::WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace qk
