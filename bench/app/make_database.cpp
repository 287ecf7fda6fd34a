// Writes a database whose stream is about the given size (the file format
// takes at most 1 MiB) for the start-up measurement: notes of pseudo-random
// text, which hardly compresses, saved under the default passphrase so that
// the program opens it without asking.
//
// Usage: qk_make_bench_database FILE BYTES

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/resource_strings.h"
#include "database/DbLock.h"
#include "database/PwdDatabase.h"
#include "envelope/FileEnvelope.h"
#include "envelope/PwdCipher.h"
#include "envelope/SilentStorageUi.h"
#include "rsc/string_table.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE BYTES\n", argv[0]);
        return 2;
    }
    const size_t bytes = std::strtoul(argv[2], nullptr, 10);
    qk::SetResourceStrings(&qk::rsc::LinkedStrings());
    CPwdDatabase db;
    uint32_t root = 0;
    db.RootFolder(qk::kKindNote, &root);
    uint32_t state = 12345;
    for (size_t written = 0, n = 0; written < bytes; ++n) {
        std::string text(1000, ' ');
        for (char& c : text) {
            state = state * 1103515245u + 12345u;
            c = static_cast<char>('!' + (state >> 16) % 90);
        }
        auto note = CreatePwdEntry(qk::kKindNote);
        note->SetName("Note " + std::to_string(n));
        note->SetComment(text);
        db.AddEntry(root, std::move(note));
        written += text.size() + 16;
    }
    CDbLock lock(&db);
    CPwdCipher cipher;
    cipher.SetKey(CPwdCipher::kShippedDefaultPassphrase);
    CSilentStorageUi ui;
    CStorageContext context{lock, cipher, ui, nullptr, {}, nullptr};
    const int32_t result = qk::storage::SaveFile(context, argv[1]);
    if (result != 0)
        std::fprintf(stderr, "save failed: %d\n", result);
    return result == 0 ? 0 : 1;
}
