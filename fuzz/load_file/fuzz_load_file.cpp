// Opens fuzz bytes as a database file with the default passphrase in force,
// so that well-formed inputs reach decryption, the word sum, inflation and
// the stream reader. Besides memory errors it checks that a failed load
// leaves the database's path as it was and that a loaded one saves and reopens.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/resource_strings.h"
#include "common/result_codes.h"
#include "database/PwdDatabase.h"
#include "envelope/FileEnvelope.h"
#include "envelope/SilentStorageUi.h"
#include "rsc/string_table.h"
#include "stream/PwdStream.h"

using namespace qk;

namespace {

struct CHarness {
    CHarness() {
        qk::SetResourceStrings(&qk::rsc::LinkedStrings());
        char pattern[] = "/tmp/qk-fuzz-load-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0) std::abort();
        close(fd);
        path = pattern;
        resaved = path + ".resaved";
    }
    ~CHarness() {
        unlink(path.c_str());
        unlink(resaved.c_str());
    }
    std::string path, resaved;
    CPwdDatabase db;
    CDbLock lock{&db};
    CPwdCipher cipher;
    CSilentStorageUi ui;
    CStorageContext context{lock, cipher, ui, nullptr, {}, nullptr};
};

size_t StreamSize(const CPwdDatabase& db) {
    CPwdStream s;
    db.Save(s);
    return s.Size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CHarness h;
    FILE* f = std::fopen(h.path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    h.db.Reset();
    h.db.SetPath("untouched");
    h.cipher.SetKey(std::string_view());
    const int32_t result = qk::storage::LoadFile(h.context, h.path).Code();
    if (result == qk::kOk) {
        const size_t loaded = StreamSize(h.db);
        if (qk::storage::SaveFile(h.context, h.resaved).Code() != qk::kOk) std::abort();
        h.db.Reset();
        if (qk::storage::LoadFile(h.context, h.resaved).Code() != qk::kOk || StreamSize(h.db) != loaded) std::abort();
    } else if (h.db.Path() != "untouched") {
        std::abort();  // a failed load never binds the database to the file
    }
    return 0;
}
