// Loads fuzz bytes as a database stream. Besides memory errors it checks that
// a loaded database either refuses to save or saves to a stream that loads
// back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/error_result.h"
#include "database/PwdDatabase.h"
#include "stream/PwdStream.h"

using namespace qk;

namespace {

// A few bytes can claim 65,535 folders and as many entries, and each page
// as many elements and options, missing bytes reading as zero. Building
// those is the same code a thousand times over; a stream whose counts claim
// more than this in all is left out, so that the fuzzer spends its time on
// new inputs, not on huge empty lists.
constexpr size_t kMaxClaimedItems = 256;

std::vector<uint8_t> Saved(const CPwdDatabase& db) {
    CPwdStream out;
    db.Save(out, qk::kDbFormatVersion);
    return {out.Buffer(), out.Buffer() + out.Size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CPwdStream in(data, size);
    in.LimitClaims(kMaxClaimedItems);
    CPwdDatabase db;
    if (!db.Load(in, qk::kDbFormatVersion) || in.ClaimsExceeded()) return 0;

    CDbSearchState search;
    search.options = 0x0FFE;
    search.text = "a";
    db.FindText(search);

    std::vector<uint8_t> first;
    try {
        first = Saved(db);
    } catch (const Error&) {
        return 0;  // more folders than the format can count: refused, not written
    }
    CPwdStream again(first.data(), first.size());
    CPwdDatabase reloaded;
    if (!reloaded.Load(again, qk::kDbFormatVersion)) std::abort();
    std::vector<uint8_t> second = Saved(reloaded);
    if (first != second) std::abort();
    return 0;
}
