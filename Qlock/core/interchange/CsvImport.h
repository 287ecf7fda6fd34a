#pragma once
// CSV exports of KeePassXC, Bitwarden, Chromium/Chrome and Firefox, told apart
// by their header rows and read with libcsv (RFC 4180 quoting: commas, quotes
// and line breaks inside quoted fields).

#include <cstdint>
#include <string>
#include <vector>

#include "interchange/ForeignEntry.h"

namespace qk::interchange {

enum class CsvResult { kOk, kMalformed, kUnknownLayout };

// `detail` names what failed (never a value of the file).
CsvResult ReadCsvExport(const uint8_t* data, size_t size, CForeignSource& source, std::string& detail);

// KeePassXC's CSV layout for an export, every field quoted.
std::string CsvField(std::string_view value);

}  // namespace qk::interchange
