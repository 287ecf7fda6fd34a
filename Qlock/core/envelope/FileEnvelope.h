#pragma once
// Loading and saving a database file: the database stream, compressed,
// padded, checked and encrypted under the key in force (envelope/EnvelopeCodec.h).
//
// A failure's Error carries a document result code (common/result_codes.h):
//   LoadFile: 1274 not a database file (cannot be opened, bad header or
//             lengths), 1276 wrong password or damaged, 1277 other failure,
//             1282 password prompt cancelled, 3010 internal error (already
//             shown as message 3010), -1 old-format file whose conversion the
//             user declined, or the result of that conversion.
//   SaveFile: 1275 password prompt cancelled, 1278 cannot write or other
//             failure, 3010 internal error (already shown).

#include <cstdint>
#include <string>

#include "common/error_result.h"
#include "envelope/StorageContext.h"

namespace qk::storage {

// Loads `path` into the database. Without a key in force the user is asked
// for the password first. On success the database path is `path` and the
// database is unmodified; on failure the database is unchanged. The views
// are notified in every case.
Result<void> LoadFile(CStorageContext& context, const std::string& path);

// Saves the database to `path`. Without a key in force the user is asked for
// the password (in size-only mode the default passphrase is put in force
// instead). The file is written beside the old one and renamed over it once
// complete and flushed, so a failed save leaves the previous file intact.
//
// In size-only mode nothing is written: *sizeOut gets the size the file
// would have (16 + H + P), and the database path and state stay as they are.
Result<void> SaveFile(CStorageContext& context, const std::string& path, bool sizeOnly = false,
                      uint32_t* sizeOut = nullptr);

}  // namespace qk::storage
