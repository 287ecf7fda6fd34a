#pragma once
// Result codes of the old-format import (the codes of its Error).

#include <cstdint>

namespace qk::oldformat {

enum ImportCode : uint32_t {
    kImportDone = 0,
    kImportCannotRead = 1,      // the file cannot be opened or read
    kImportNotOldFormat = 2,    // empty, wrong header, or block length above the limit
    kImportDecryptRefused = 3,  // e.g. a block length that is not a multiple of 16
    kImportWrongKey = 4,        // word sum not zero, or the inner header differs
    kImportBadVersion = 5,
    kImportCancelled = 6,   // the password prompt was cancelled
    kImportReadFailed = 7,  // any other failure while reading (the data ended early)
    kImportCannotAdd = 8,   // the folder or an entry cannot be added
};

// The version word of the only old format there is.
constexpr uint32_t kOldFormatVersion = 0x10001;
// Upper limit of the encrypted block.
constexpr uint32_t kMaxOldBlockLength = 0x20000;

}  // namespace qk::oldformat
