#pragma once
// The English string table of the resource library, by number.

#include <cstdint>

#include "common/resource_strings.h"

namespace qk::rsc {

// The text of string `id`, or nullptr.
const char* FindString(uint32_t id);

// A provider over the linked-in table (tests and tools that do not load the library).
const IResourceStrings& LinkedStrings();

}  // namespace qk::rsc

// The library's export, looked up by name after loading it by full path.
extern "C" const char* QkoRscFindString(uint32_t id);
