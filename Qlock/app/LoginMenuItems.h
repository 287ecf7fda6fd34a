#pragma once
// The marked entries that the tray's login menu offers, in database order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qk {
class CPwdDatabase;
class COptions;
}  // namespace qk

namespace qk::app {

inline constexpr size_t kMaxLoginMenuEntries = 25;
inline constexpr uint32_t kLoginMenuFirstCommand = 3200;

struct LoginMenuItem {
    uint32_t id = 0;
    uint32_t kind = 0;
    std::string text;  // the cut name, then a tab and the quick slot's hot key when it has one
};

// A name longer than 16 characters becomes its first 14 and "...".
std::string MenuEntryName(std::string_view name);
// At most 25 marked application logins, web logins and notes.
std::vector<LoginMenuItem> CollectLoginMenuItems(const CPwdDatabase& db, const COptions& options);

}  // namespace qk::app
