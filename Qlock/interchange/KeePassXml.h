#pragma once
// The XML document of a KeePass 2 database, read with Qt's stream reader:
// every entry outside the recycle bin with its group path, standard fields,
// auto-type and what cannot be carried over; protected values revealed in
// document order straight into wiping buffers. And the same layout written
// for an export (the form keepassxc-cli import reads), unencrypted.

#include <string>

#include "common/secure_buffer.h"
#include "database/PwdDatabase.h"
#include "interchange/ForeignEntry.h"
#include "interchange/ProtectedStream.h"

namespace qk::interchange {

// `stream` reveals Protected="True" values (nullptr for a plain XML export).
// False with `detail` for XML that is not a KeePass document.
bool ReadKeePassXml(const SecureBuffer& xml, CProtectedStream* stream, CForeignSource& source, std::string& detail);

// The whole database as a KeePass 2 XML document, in a wiping buffer.
SecureBuffer WriteKeePassXml(const CPwdDatabase& db);

}  // namespace qk::interchange
