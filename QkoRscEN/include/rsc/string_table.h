#pragma once
// The English string table of the resource library, by number.

#include <cstdint>
#include <span>

#include "common/resource_strings.h"

namespace qk::rsc {

struct StringEntry {
    uint32_t id;
    const char* text;
};

// The text of string `id`, or nullptr.
const char* FindString(uint32_t id);

// Every entry, sorted by id (for checks over the whole table).
std::span<const StringEntry> AllStrings();

// A provider over the linked-in table (tests and tools that do not load the library).
const IResourceStrings& LinkedStrings();

}  // namespace qk::rsc
