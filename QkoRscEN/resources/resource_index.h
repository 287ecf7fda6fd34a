#pragma once
// Index of the Qt resources compiled into the library, by kind and number.

#include <cstdint>

namespace qk::rsc {

// ":/rsc/<folder of kind>/<id>.<ext>" of the first file named <id>, or nullptr.
const char* FindResourcePath(uint32_t kind, uint32_t id);

}  // namespace qk::rsc
