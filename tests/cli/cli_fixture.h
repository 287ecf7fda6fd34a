#pragma once
// A temporary folder, the runner of the real binary, and database files
// built with the core itself (for the kinds the tool cannot add).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_runner.h"

namespace qk {

class CliFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string PathIn(const std::string& name) const { return (m_folder / name).string(); }
    // A file holding an application login, a web login with a page, and a
    // note, saved under `password` ("" = the default passphrase).
    std::string WriteRichDatabase(const std::string& name, const std::string& password);
    static std::string Text(uint32_t id);

    std::filesystem::path m_folder;
    std::unique_ptr<CCliRunner> m_cli;
};

}  // namespace qk
