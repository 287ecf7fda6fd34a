#pragma once
// A database behind its lock, a cipher, a scripted interface and a private
// temporary folder: what every file test starts from.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/DbLock.h"
#include "database/PwdDatabase.h"
#include "envelope/PwdCipher.h"
#include "envelope/StorageContext.h"
#include "scripted_ui.h"

namespace qk {

class StorageFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string PathIn(const std::string& name) const { return (m_folder / name).string(); }
    // Adds an application login to the root folder of kind 256.
    void AddLogin(const std::string& name, const std::string& user, const std::string& password);
    // name/user/password of every application login, in order, for comparisons.
    std::vector<std::string> Logins() const;

    static std::vector<uint8_t> ReadAll(const std::string& path);
    static void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes);

    CPwdDatabase m_db;
    CDbLock m_lock{&m_db};
    CPwdCipher m_cipher;
    CScriptedUi m_ui;
    int m_notified = 0;
    CStorageContext m_context{m_lock, m_cipher, m_ui, nullptr, [this] { ++m_notified; }, nullptr};

private:
    std::filesystem::path m_folder;
};

}  // namespace qk
