// Sorting of folders and entries: names without regard to case in the
// collation order of the program's locale (std::locale()), the recent list
// by last use.

#include <algorithm>
#include <locale>

#include "database/PwdDatabase.h"
#include "database/PwdRecentItem.h"
#include "database/TextRules.h"

namespace qk {

void CPwdDatabase::SortFolders(uint32_t kind) {
    Folders* list = FolderList(kind);
    if (!list) return;
    std::locale loc;
    std::stable_sort(list->begin(), list->end(), [&loc](const auto& a, const auto& b) {
        if (a->IsRoot() != b->IsRoot()) return a->IsRoot();
        return qk::CompareNamesNoCase(a->Name(), b->Name(), loc) < 0;
    });
}

void CPwdDatabase::SortEntries(CPwdFolder& folder) {
    auto& entries = folder.Entries();
    if (folder.Kind() == qk::kKindRecent) {
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return static_cast<const CPwdRecentItem&>(*a).LastUse() > static_cast<const CPwdRecentItem&>(*b).LastUse();
        });
        return;
    }
    std::locale loc;
    std::stable_sort(entries.begin(), entries.end(), [&loc](const auto& a, const auto& b) {
        return qk::CompareNamesNoCase(a->Name(), b->Name(), loc) < 0;
    });
}

}  // namespace qk
