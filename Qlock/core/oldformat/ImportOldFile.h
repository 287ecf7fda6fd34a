#pragma once
// Conversion of old-format database files: their application logins are
// added to the open database in a new folder (Import, Import[1], ...) of kind
// 256. Old files are read, never written.
//
//   file  = archive string (string 1006 + 0x1A), u32 L (<= 131072), L bytes
//           Twofish-128-CBC under the key in force
//   block = archive string (string 1005 + 0x1A), u32 0x10001, u32 N, N records;
//           its u32 words sum to zero

#include <cstdint>
#include <string>

#include "common/error_result.h"
#include "database/DbLock.h"
#include "database/PwdDatabase.h"
#include "envelope/PwdCipher.h"
#include "envelope/StorageContext.h"
#include "envelope/StorageUi.h"

namespace qk::oldformat {

// Adds the logins of the old file at `path` to `db` (the caller holds the
// database lock). Without a key in force the user is asked for the password.
// A failure carries its code (OldFormatCodes.h). Entries added before a
// failure stay in the new folder.
Result<void> ImportOldFile(CPwdDatabase& db, CPwdCipher& cipher, IStorageUi& ui, const std::string& path);

// The conversion with its retries: the key in force (the default passphrase
// when none), then the default passphrase, then the password prompt. A
// failure carries a document result: 1274 for codes 1, 5, 7, 8; 1276 for 4 and 6; 1277
// for 2, 3, any other code, or a database in use. Does not touch the
// database's modified flag or path; the caller notifies the views.
Result<void> ConvertOldFile(CDbLock& lock, CPwdCipher& cipher, IStorageUi& ui, const std::string& path);

// ConvertOldFile for LoadFile's old-format hook.
class COldFormatConverter final : public IOldFormatConverter {
public:
    COldFormatConverter(CDbLock& lock, CPwdCipher& cipher, IStorageUi& ui) : m_lock(lock), m_cipher(cipher), m_ui(ui) {}
    Result<void> ConvertOldFile(const std::string& path) override {
        return qk::oldformat::ConvertOldFile(m_lock, m_cipher, m_ui, path);
    }

private:
    CDbLock& m_lock;
    CPwdCipher& m_cipher;
    IStorageUi& m_ui;
};

}  // namespace qk::oldformat
