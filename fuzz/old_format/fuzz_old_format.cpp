// Feeds fuzz bytes to the old-format import with a fixed key in force.
// First byte even: the rest is the whole file as is. Odd: the rest is the
// plain block, which the harness closes with a check word and encrypts, so
// that mutations reach the record reader instead of dying at the word sum.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/resource_strings.h"
#include "database/PwdDatabase.h"
#include "envelope/PwdCipher.h"
#include "envelope/SilentStorageUi.h"
#include "envelope/WordSum.h"
#include "oldformat/ImportOldFile.h"
#include "rsc/string_ids.h"
#include "rsc/string_table.h"

using namespace qk;

namespace {
constexpr std::string_view kFuzzKey = "fuzz key";

std::vector<uint8_t> WrapPlainBlock(const uint8_t* data, size_t size) {
    std::vector<uint8_t> block(data, data + size);
    block.resize(std::min<size_t>((block.size() + 4 + 15) & ~size_t(15), 0x20000), 0);
    qk::storage::PlaceCheckWord(block.data(), block.size());
    CPwdCipher cipher;
    cipher.SetKey(kFuzzKey);
    cipher.Encrypt(block.data(), block.size(), CPwdCipher::kTwofish);

    const std::string header = qk::LoadString(qk::ids::kOldFormatHeader) + '\x1A';
    std::vector<uint8_t> file = {static_cast<uint8_t>(header.size())};
    file.insert(file.end(), header.begin(), header.end());
    const uint32_t length = static_cast<uint32_t>(block.size());
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(length >> (8 * i)));
    file.insert(file.end(), block.begin(), block.end());
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        qk::SetResourceStrings(&qk::rsc::LinkedStrings());
        char pattern[] = "/tmp/qk-fuzz-old-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0) std::abort();
        close(fd);
        return std::string(pattern);
    }();
    if (size == 0) return 0;
    const std::vector<uint8_t> file =
        (data[0] & 1) ? WrapPlainBlock(data + 1, size - 1) : std::vector<uint8_t>(data + 1, data + size);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (!file.empty()) std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);

    CPwdDatabase db;
    CPwdCipher cipher;
    cipher.SetKey(kFuzzKey);
    CSilentStorageUi ui;
    const Result<void> done = qk::oldformat::ImportOldFile(db, cipher, ui, path);
    if (done.HasValue() != (done.Code() == 0) || done.Code() < 0 || done.Code() > 8) std::abort();
    return 0;
}
