// Other password managers' files as fuzz input. An input whose first byte is
// even is a CSV export; an odd one is a KeePass 2 database opened under a
// fixed key with tight bounds (so that no input can ask for real work). The
// CSV side checks that whatever it reads maps into a database.

#include <cstdint>
#include <cstdlib>

#include "database/PwdDatabase.h"
#include "interchange/CsvImport.h"
#include "interchange/ImportMapping.h"
#include "interchange/KdbxContainer.h"

using namespace qk;

using namespace qk::interchange;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if ((data[0] & 1) == 0) {
        CForeignSource source;
        if (ReadCsvExport(data + 1, size - 1, source)) {
            CPwdDatabase db;
            const CImportSummary summary = AddForeignEntries(db, source);
            if (summary.appLogins + summary.webLogins != source.entries.size()) std::abort();
        }
        return 0;
    }
    static const qk::SecureBuffer password(std::string_view("fuzz"));
    static const qk::SecureBuffer key = KdbxCompositeKey(&password, nullptr);
    CKdbxLimits limits;
    limits.maxAesRounds = 1000;
    limits.maxArgonMemoryBytes = 64 * 1024;
    limits.maxArgonIterations = 2;
    limits.maxArgonLanes = 2;
    limits.maxXmlBytes = 1 << 20;
    limits.maxHeaderFieldBytes = 4096;
    CKdbxContents contents;
    const Result<void> opened = OpenKdbx(data + 1, size - 1, key, limits, contents);
    if (!opened && opened.Err().Text().empty()) std::abort();
    return 0;
}
