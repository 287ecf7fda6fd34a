#pragma once
// The user's language for sorting and case-insensitive search: the database
// compares names with the global C++ locale.

#include <locale>
#include <stdexcept>

namespace qk {

// Installs the locale that LC_ALL / LC_COLLATE / LANG name as the global one;
// a name the system does not know leaves the program on the classic locale
// instead of ending it.
inline void UseUserLocale() {
    try {
        std::locale::global(std::locale(""));
    } catch (const std::runtime_error&) {
        std::locale::global(std::locale::classic());
    }
}

}  // namespace qk
