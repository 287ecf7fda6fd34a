#pragma once
// Document-level result codes. They double as message numbers of the
// resource library, so a code can be shown as its own message.

#include <cstdint>

namespace qk {

enum ResultCode : int32_t {
    kOk = 0,
    kNotDatabaseFile = 1274,  // not a database file
    kSavePromptCancelled = 1275,
    kWrongPasswordOrDamaged = 1276,
    kOtherLoadFailure = 1277,
    kSaveFailure = 1278,
    kOpenPromptCancelled = 1282,
    kFileDamaged = 1284,            // hardened file: the password is right, the contents fail their checks
    kInternalErrorReported = 3010,  // reported once already as message 3010
};

}  // namespace qk
