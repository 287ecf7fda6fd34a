#pragma once
// The one place where libgcrypt is initialised for the whole process.

namespace qk::crypto {

// Checks the library version and sets up secure memory (for key material),
// exactly once per process; every primitive of this library calls it first,
// so callers never need to. Throws std::runtime_error when the installed
// libgcrypt is older than the one the program was built against.
void EnsureGcrypt();

}  // namespace qk::crypto
