#pragma once
// Entries of another password manager become ours: a web login (address and
// the simple page of user name and password) for an entry with a URL, an
// application login (key sequence from its auto-type, target title from its
// first association) for one without. They go into a new folder "Import"
// (Import[1], ... when taken), one folder per group path ("Import/Work/Mail",
// since our folders do not nest).

#include <cstdint>
#include <string>
#include <vector>

#include "database/PwdDatabase.h"
#include "interchange/ForeignEntry.h"

namespace qk::interchange {

struct CImportSummary {
    uint32_t appLogins = 0, webLogins = 0;
    std::string folder;              // the base folder's name
    std::vector<std::string> notes;  // what could not be carried over, and why
};

CImportSummary AddForeignEntries(CPwdDatabase& db, const CForeignSource& source);

// The summary as lines for a message box or the terminal.
std::vector<std::string> SummaryLines(const CImportSummary& summary);

}  // namespace qk::interchange
