#pragma once
// Everything a file operation works with: the database behind its lock, the
// cipher context with the key in force, the user interface, and the hooks the
// document supplies (old-format conversion, view notification).

#include <cstdint>
#include <functional>
#include <string>

#include "common/error_result.h"
#include "database/DbLock.h"
#include "envelope/FileOps.h"
#include "envelope/PwdCipher.h"
#include "envelope/StorageUi.h"

namespace qk {

// Converts an old-format file into the open database (the old-format import
// implements it); a failure carries a document result code.
class IOldFormatConverter {
public:
    virtual ~IOldFormatConverter() = default;
    virtual Result<void> ConvertOldFile(const std::string& path) = 0;
};

namespace storage {
// Classic: AES-128 under an MD5 of the password. Hardened: AES-256-GCM under an Argon2id key.
enum class FileFormat { kClassic, kHardened };
}  // namespace storage

struct CStorageContext {
    CDbLock& lock;
    CPwdCipher& cipher;
    IStorageUi& ui;
    // Used when an opened file turns out to be in the old format; without
    // one such a file gives 1277.
    IOldFormatConverter* oldFormat = nullptr;
    // Called at the end of every load, whatever its result.
    std::function<void()> notifyViews;
    // The lowest layer of file writing; nullptr = the plain POSIX calls.
    IFileOps* fileOps = nullptr;
    // The format a save writes.
    qk::storage::FileFormat saveFormat = qk::storage::FileFormat::kClassic;
    // When set, a successful load stores the format it read there.
    qk::storage::FileFormat* loadedFormat = nullptr;
};

}  // namespace qk
