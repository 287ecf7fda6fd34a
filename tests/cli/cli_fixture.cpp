/*
 * Gives a command-line test its own temporary folder, a runner of the binary bound to that folder,
 * and a database file built by calling the core directly. SetUp installs the string table first,
 * since Text reads messages from it for comparison with what the tool prints. WriteRichDatabase
 * fills a database in memory, keys a cipher with the password and saves through the storage code
 * into the folder. TearDown deletes the folder with everything the test and the tool left in it.
 */
#include "cli_fixture.h"

#include <cstdlib>

#include "common/resource_strings.h"
#include "common/result_codes.h"
#include "database/DbLock.h"
#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "database/PwdNoteItem.h"
#include "database/PwdWebItem.h"
#include "envelope/FileEnvelope.h"
#include "pagedesc/IePageInfo.h"
#include "rsc/string_table.h"
#include "scripted_ui.h"

namespace qk {

void CliFixture::SetUp() {
    qk::SetResourceStrings(&qk::rsc::LinkedStrings());
    // mkdtemp replaces the XXXXXX in this string itself, so m_folder may be set from it only after
    // the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "qk-cli-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    m_cli = std::make_unique<CCliRunner>(m_folder.string());
}

void CliFixture::TearDown() { std::filesystem::remove_all(m_folder); }

std::string CliFixture::Text(uint32_t id) { return qk::LoadString(id); }

std::string CliFixture::WriteRichDatabase(const std::string& name, const std::string& password) {
    CPwdDatabase db;
    CDbLock lock(&db);
    uint32_t appRoot = 0, webRoot = 0, noteRoot = 0;
    db.RootFolder(qk::kKindApp, &appRoot);
    db.RootFolder(qk::kKindWeb, &webRoot);
    db.RootFolder(qk::kKindNote, &noteRoot);

    auto app = std::make_unique<CPwdAppItem>();
    app->SetName("Mail\xFF");  // not UTF-8
    app->SetUserName("ann");
    app->SetPassword("pw-app-1", true);
    // The core keeps the full path as given here, whereas the tool's add-app cuts it to the file
    // name unless told otherwise.
    app->SetProgramPath("/usr/bin/xterm");
    app->SetMatchFlags(CPwdAppItem::kMatchProgramPath);
    std::unique_ptr<CPwdItem> entry = std::move(app);
    EXPECT_TRUE(db.AddEntry(appRoot, std::move(entry)));

    auto page = std::make_unique<CIePageInfo>();
    page->SetAddress("http://127.0.0.1:8080/login");
    page->SetTitle("Login");
    // The order of the elements matters: the export test expects the user field at index 0 and the
    // password at index 1.
    auto user = std::make_unique<CIeElementDesc>(ie::kElText, "user");
    user->SetText(std::string_view("wendy"));
    auto secret = std::make_unique<CIeElementDesc>(ie::kElPassword, "pass");
    secret->SetText(std::string_view("pw-web-2"));
    page->AddElement(std::move(user));
    page->AddElement(std::move(secret));
    auto web = std::make_unique<CPwdWebItem>();
    web->SetName("Shop");
    web->SetPage(std::move(page));
    CPwdFolder* shops = db.CreateFolder(qk::kKindWeb, "Shops", true);
    entry = std::move(web);
    EXPECT_TRUE(db.AddEntry(shops->Id(), std::move(entry)));

    auto note = std::make_unique<CPwdNoteItem>();
    note->SetName("Ideas");
    note->SetComment("tab\there \"quoted\"");
    entry = std::move(note);
    EXPECT_TRUE(db.AddEntry(noteRoot, std::move(entry)));

    CPwdCipher cipher;
    cipher.SetKey(password);
    CScriptedUi ui;
    CStorageContext context{lock, cipher, ui, nullptr, nullptr, nullptr};
    EXPECT_EQ(qk::storage::SaveFile(context, PathIn(name)).Code(), qk::kOk);
    return PathIn(name);
}

}  // namespace qk
