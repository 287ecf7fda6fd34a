#pragma once
// Exports for other password managers: KeePass 2 XML and KeePassXC-style CSV.
// Both hold every password in the clear, so the file is written 0600 with the
// atomic writer (an existing file is made private before it is replaced).

#include <string>

#include "common/secure_buffer.h"
#include "database/PwdDatabase.h"

namespace qk::interchange {

enum class ExportFormat { kKeePassXml, kCsv };

SecureBuffer ExportCsv(const CPwdDatabase& db);

// False when the file cannot be written.
bool WriteExportFile(const std::string& path, const SecureBuffer& contents);

}  // namespace qk::interchange
