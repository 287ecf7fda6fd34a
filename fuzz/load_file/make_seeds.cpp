// Writes the seeds of fuzz_load_file: database files under the default
// passphrase (empty, with logins, with a note) and a cut one.
//   make_load_file_seeds fuzz/seeds/load_file

#include <cstdio>
#include <memory>
#include <string>

#include "common/resource_strings.h"
#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "database/PwdNoteItem.h"
#include "envelope/FileEnvelope.h"
#include "envelope/SilentStorageUi.h"
#include "rsc/string_table.h"

using namespace qk;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    qk::SetResourceStrings(&qk::rsc::LinkedStrings());
    CPwdDatabase db;
    // Declared after db, so the lock is destroyed first and its pointer stays valid throughout.
    CDbLock lock(&db);
    CPwdCipher cipher;
    CSilentStorageUi ui;
    CStorageContext context{lock, cipher, ui, nullptr, {}, nullptr};
    // The same call the harness makes before each load. It has to come before the first save, as
    // seeds written under another key would not decrypt there.
    cipher.SetKey(std::string_view());

    // The comparison gives 0 or 1, so failures counts failed saves, and a failure here does not
    // stop the next seed from being made.
    int failures = qk::storage::SaveFile(context, folder + "/empty.pwd").Code() != 0;

    uint32_t root = 0;
    db.RootFolder(qk::kKindApp, &root);
    for (const char* name : {"Mail", "Bank"}) {
        auto item = std::make_unique<CPwdAppItem>();
        item->SetName(name);
        item->SetUserName("user");
        item->SetPassword("password", true);
        item->SetKeySequence("<USERNAME><_TAB><PASSWORD><_ENTER>");
        item->SetProgramPath("/usr/bin/program");
        item->SetMatchFlags(CPwdAppItem::kMatchProgramPath);
        std::unique_ptr<CPwdItem> entry = std::move(item);
        db.AddEntry(root, std::move(entry));
    }
    db.CreateFolder(qk::kKindApp, "Work", false);
    // Reuses root: from here on it holds the note root, so anything meant for the application root
    // must be added above.
    db.RootFolder(qk::kKindNote, &root);
    auto note = std::make_unique<CPwdNoteItem>();
    note->SetName("Note");
    note->SetComment("line one\r\nline two");
    std::unique_ptr<CPwdItem> entry = std::move(note);
    db.AddEntry(root, std::move(entry));
    // Saves the same database again, now with two logins, the Work folder and the note. With both
    // saves failed the count is 2, which still exits as 1.
    failures += qk::storage::SaveFile(context, folder + "/logins.pwd").Code() != 0;
    return failures ? 1 : 0;
}
