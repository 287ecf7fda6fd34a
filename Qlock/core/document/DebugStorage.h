#pragma once
// The two debug storage commands: the database stream written and read
// without encryption, to look at the stream format by hand. The files hold
// the passwords in the clear, so they are created readable by their owner only.

#include <string>

#include "database/PwdDatabase.h"

namespace qk::doc {

// Writes the stream of `db` plain to `plainPath` and compressed (zlib level 6)
// to `packedPath`. False when the database cannot be saved (a folder or entry
// count beyond 16 bits; nothing is written then) or either file cannot be
// written.
bool WriteTestStorage(const CPwdDatabase& db, const std::string& plainPath, const std::string& packedPath);

// Loads `db` from the plain stream in `plainPath`. False when the file cannot
// be read or its stream is damaged; the database is then unchanged.
bool ReadTestStorage(CPwdDatabase& db, const std::string& plainPath);

}  // namespace qk::doc
