// Writes the seeds of fuzz_old_format (the mode byte first, see the fuzzer):
// whole old files under the fuzz key, and plain blocks.
//   make_old_format_seeds fuzz/seeds/old_format

#include <cstdio>
#include <string>
#include <vector>

#include "common/resource_strings.h"
#include "old_file_writer.h"
#include "rsc/string_table.h"

using namespace qk;

namespace {

// Returns false when the file cannot be opened, or when fclose cannot write out what stdio still
// buffers.
bool WriteSeed(const std::string& path, uint8_t mode, const std::vector<uint8_t>& bytes) {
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
    COldFile oldFile;
    COldRecord app;
    app.flags = 0x10003;
    app.name = "Mail";
    app.userName = "ann";
    app.password = "pw";
    app.keySequence = "<USERNAME><_TAB><PASSWORD><_ENTER>";
    app.matchFlags = 3;
    app.target = TextTarget("/usr/bin/mail", "Inbox", "edit");
    COldRecord empty;
    // An absent record between two present ones makes the first two seeds cover a gap in the list.
    empty.present = false;
    COldRecord pair;
    pair.name = "Pair";
    pair.target = PairTarget(1, 2);
    oldFile.records = {app, empty, pair};

    bool ok = WriteSeed(folder + "/file.bin", 0, BuildOldFile(oldFile, "fuzz key"));
    // The &= runs WriteSeed whatever came before, so one failed file does not keep the next from
    // being written, as && would. The failure still ends in exit code 1.
    ok &= WriteSeed(folder + "/block.bin", 1, BuildOldPlainBlock(oldFile));
    // A default COldFile has none of the three records above, which gives the block reader its
    // smallest input.
    ok &= WriteSeed(folder + "/empty_block.bin", 1, BuildOldPlainBlock(COldFile{}));
    return ok ? 0 : 1;
}
