#pragma once
// Entries read from another password manager, before they become ours.

#include <cstdint>
#include <string>
#include <vector>

#include "common/secure_buffer.h"

namespace qk::interchange {

struct CForeignEntry {
    std::vector<std::string> groupPath;  // below the database's root group
    std::string title, userName, url, notes;
    SecureBuffer password;
    std::string autoTypeSequence;  // the peer's own syntax; empty = its default
    std::string autoTypeWindow;    // the window title of the first association
    // What has no place in our entries, counted for the summary.
    uint32_t attachments = 0, otpSeeds = 0, historyItems = 0, customFields = 0, furtherUrls = 0;
};

struct CForeignSource {
    std::vector<CForeignEntry> entries;
    std::string peer;           // "KeePass 2", "Bitwarden CSV", ...
    uint32_t itemsSkipped = 0;  // rows or items that are not logins (cards, identities)
};

}  // namespace qk::interchange
