#pragma once
// Reading another password manager's file: its kind told from its first
// bytes (a KeePass 2 database, a KeePass XML export, a CSV export), then
// read into foreign entries. The file is read only when it is a regular
// file of at most 256 MiB (a FIFO or a device never blocks the reader).

#include <optional>
#include <string>

#include "common/secure_buffer.h"
#include "interchange/ForeignEntry.h"

namespace qk::interchange {

enum class SourceFormat { kAuto, kKdbx, kCsv, kKeePassXml };

// Nullopt for an unknown name ("auto", "kdbx", "csv", "keepass-xml").
std::optional<SourceFormat> ParseSourceFormat(const std::string& name);

struct CImportRequest {
    std::string path;
    SourceFormat format = SourceFormat::kAuto;
    const SecureBuffer* password = nullptr;  // KeePass 2 databases
    std::string keyFile;                     // KeePass 2 databases, optional
};

enum class ImportFailure { kNone, kCannotRead, kUnknownFormat, kWrongKey, kDamaged, kTooCostly, kUnsupported };

struct CImportRead {
    ImportFailure failure = ImportFailure::kNone;
    std::string detail;  // for the user; never a value of the file
    CForeignSource source;
};

// Whether the file needs a master password (a KeePass 2 database); reads 8 bytes.
bool NeedsPassword(const std::string& path);

CImportRead ReadImportSource(const CImportRequest& request);

}  // namespace qk::interchange
