#pragma once
// CSV exports of KeePassXC, Bitwarden, Chromium/Chrome and Firefox, told apart
// by their header rows and read with libcsv (RFC 4180 quoting: commas, quotes
// and line breaks inside quoted fields).

#include <cstdint>
#include <string>
#include <vector>

#include "common/error_result.h"
#include "interchange/ForeignEntry.h"

namespace qk::interchange {

enum class CsvResult { kOk, kMalformed, kUnknownLayout };

// A failure's code is its CsvResult (CsvCode), its text names what failed
// (never a value of the file).
Result<void> ReadCsvExport(const uint8_t* data, size_t size, CForeignSource& source);
inline CsvResult CsvCode(const Result<void>& result) { return static_cast<CsvResult>(result.Code()); }

// KeePassXC's CSV layout for an export, every field quoted.
std::string CsvField(std::string_view value);

}  // namespace qk::interchange
