// Writes the seeds of fuzz_hardened_file: a sealed file with a login (first
// byte odd: taken as it stands) and the empty database's stream (even: sealed
// by the harness).
//   make_hardened_file_seeds fuzz/seeds/hardened_file

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/resource_strings.h"
#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "envelope/HardenedCodec.h"
#include "envelope/SilentStorageUi.h"
#include "fuzz_key.h"
#include "rsc/string_table.h"
#include "stream/PwdStream.h"

using namespace qk;

namespace {

// The mode byte goes first because the harness reads it as data[0] and hands on only the bytes
// after it. The folder must already exist, since fopen creates the file but no directories.
bool Write(const std::string& path, uint8_t mode, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fputc(mode, f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    qk::SetResourceStrings(&qk::rsc::LinkedStrings());
    CSilentStorageUi ui;
    CPwdDatabase db;
    CPwdStream empty;
    db.Save(empty);
    // Taken before any entry is added, so this is the stream of an empty database. Mode 0 is even:
    // the harness seals these bytes itself, and sealing them here too would wrap them twice.
    bool ok = Write(folder + "/empty-stream", 0, std::vector<uint8_t>(empty.Buffer(), empty.Buffer() + empty.Size()));

    uint32_t root = 0;
    db.RootFolder(qk::kKindApp, &root);
    auto item = std::make_unique<CPwdAppItem>();
    item->SetName("Mail");
    item->SetUserName("user");
    item->SetPassword("password", true);
    item->SetKeySequence("<USERNAME><_TAB><PASSWORD><_ENTER>");
    std::unique_ptr<CPwdItem> entry = std::move(item);
    db.AddEntry(root, std::move(entry));
    CPwdStream logins;
    db.Save(logins);
    // Mode 1 is odd, so the harness writes the bytes to disk unchanged and they must already be
    // sealed, under the same FuzzKey() it adopts before loading. If the first write failed, the &&
    // skips this one and the exit code is 1.
    ok = ok && Write(folder + "/login-file", 1,
                     qk::storage::SealHardened(FuzzKey(), ui, logins.Buffer(), uint32_t(logins.Size())));
    return ok ? 0 : 1;
}
