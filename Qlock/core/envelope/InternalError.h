#pragma once
// Internal errors are reported to the user once, as message 3010 with the
// module name and the location number, and then travel up as result 3010.

#include "envelope/StorageUi.h"

namespace qk::storage {

// Shows message 3010 (stop icon) for `location`, then throws Error(3010).
[[noreturn]] void RaiseInternalError(IStorageUi& ui, int location);

}  // namespace qk::storage
