#pragma once
// The process-wide run-time identifiers of folders and entries. The counter
// starts at 1 and is incremented before each use, so the first id is 2; 0 means
// no object. Ids are never stored: loading assigns fresh ones.

#include <cstdint>

namespace qk {

inline constexpr uint32_t kNoObjectId = 0;

uint32_t NewObjectId();

}  // namespace qk
