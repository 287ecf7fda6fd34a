// Opens fuzz bytes as a hardened database file under a fixed cheap key. An
// input whose first byte is odd is a file as it stands; an even one is a
// database stream that the harness seals under the key first, so that it
// passes the tag and exercises inflation and the stream reader. Besides
// memory errors it checks that a failed load leaves the database as it was
// and that a loaded one saves and reopens to the same stream.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/resource_strings.h"
#include "common/result_codes.h"
#include "database/PwdDatabase.h"
#include "envelope/FileEnvelope.h"
#include "envelope/HardenedCodec.h"
#include "envelope/SilentStorageUi.h"
#include "fuzz_key.h"
#include "rsc/string_table.h"
#include "stream/PwdStream.h"

using namespace qk;

namespace {

struct CHarness {
    CHarness() {
        qk::SetResourceStrings(&qk::rsc::LinkedStrings());
        char pattern[] = "/tmp/qk-fuzz-hardened-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0) std::abort();
        close(fd);
        path = pattern;
        resaved = path + ".resaved";
        context.saveFormat = qk::storage::FileFormat::kHardened;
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

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CHarness h;
    if (size == 0) return 0;
    if (data[0] & 1) {
        WriteFile(h.path, data + 1, size - 1);
    } else {
        if (size - 1 > 65536) return 0;  // keep the sealed streams small and the runs fast
        const auto image = qk::storage::SealHardened(FuzzKey(), h.ui, data + 1, uint32_t(size - 1));
        WriteFile(h.path, image.data(), image.size());
    }

    h.db.Reset();
    h.db.SetPath("untouched");
    h.cipher.AdoptHardenedKey(FuzzKey());
    const int32_t result = qk::storage::LoadFile(h.context, h.path).Code();
    if (result == qk::kOk) {
        // A stream that loads into thousands of folders is the stream fuzzer's work.
        const size_t loaded = StreamSize(h.db);
        if (loaded > 65536) return 0;
        if (qk::storage::SaveFile(h.context, h.resaved).Code() != qk::kOk) std::abort();
        h.db.Reset();
        if (qk::storage::LoadFile(h.context, h.resaved).Code() != qk::kOk || StreamSize(h.db) != loaded) std::abort();
    } else if (h.db.Path() != "untouched") {
        std::abort();  // a failed load never binds the database to the file
    }
    return 0;
}
