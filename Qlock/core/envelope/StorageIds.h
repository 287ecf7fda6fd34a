#pragma once
// Location numbers of the internal-error reports of loading and saving, and
// the limits of the database file format.

#include <cstdint>

namespace qk::storage {

// String and message numbers are in rsc/string_ids.h (qk::ids).

// The module named in internal-error reports.
constexpr const char* kInternalErrorModule = "QlkDoc";

// Location numbers of the internal-error reports: each names its failing step.
enum InternalErrorLocation : int {
    kLocLoadDecrypt = 1412,
    kLocLoadInflate = 1433,
    kLocLoadLockBusy = 1446,
    kLocSaveLockBusy = 1492,
    kLocSaveCompress = 1528,
    kLocSaveEncrypt = 1555,
    kLocSaveLockBusyAfterWrite = 1618,
};

// Limits of the database file format.
constexpr uint32_t kMaxPaddedLength = 1048576;
constexpr uint32_t kMaxPlainLength = 1048576;

}  // namespace qk::storage
