// Loads fuzz bytes as a database stream. Besides memory errors it checks that
// a loaded database either refuses to save or saves to a stream that loads
// back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/my_exception.h"
#include "database/PwdDatabase.h"
#include "database/PwdFolder.h"
#include "stream/PwdStream.h"

namespace {

// A few bytes can claim 65,535 folders and as many entries, missing bytes
// reading as zero; loading them is the reader's test. The search and the
// round trip are run on databases of a size real files have, so that the
// fuzzer spends its time on new inputs, not on building huge empty lists.
constexpr size_t kMaxRoundTripItems = 2048;

size_t ItemCount(const CPwdDatabase& db) {
    size_t items = 0;
    for (uint32_t kind : qk::kAllKinds) {
        const auto* folders = db.FolderListOf(kind);
        if (!folders) continue;
        for (const auto& folder : *folders) items += 1 + size_t(folder->EntryCount());
    }
    return items;
}

std::vector<uint8_t> Saved(const CPwdDatabase& db) {
    CPwdStream out;
    db.Save(out, qk::kDbFormatVersion);
    return {out.Buffer(), out.Buffer() + out.Size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CPwdStream in(data, size);
    CPwdDatabase db;
    if (!db.Load(in, qk::kDbFormatVersion)) return 0;
    if (ItemCount(db) > kMaxRoundTripItems) return 0;

    CDbSearchState search;
    search.options = 0x0FFE;
    search.text = "a";
    db.FindText(search);

    std::vector<uint8_t> first;
    try {
        first = Saved(db);
    } catch (const CMyException&) {
        return 0;  // more folders than the format can count: refused, not written
    }
    CPwdStream again(first.data(), first.size());
    CPwdDatabase reloaded;
    if (!reloaded.Load(again, qk::kDbFormatVersion)) std::abort();
    std::vector<uint8_t> second = Saved(reloaded);
    if (first != second) std::abort();
    return 0;
}
