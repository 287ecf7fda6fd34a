#pragma once
// How much work a new hardened file's key derivation costs: chosen when the
// file gets a new salt, so that one derivation takes about half a second on
// this machine, and stored in the file, so any machine opens it the same way.

#include "crypto/Argon2id.h"

namespace qk::storage {

// 64 MiB and 2 passes; lanes follow the processor count (at most 4).
crypto::Argon2Cost FloorKdfCost();

// Measured once per process from a derivation at the floor, then grown in
// memory (to 256 MiB) and passes (to 16) until it reaches the target time.
crypto::Argon2Cost CalibratedKdfCost();

// The cost of a new key: the floor for the public default passphrase (where a
// slow derivation buys nothing), the calibrated cost otherwise.
crypto::Argon2Cost NewKeyKdfCost(bool defaultPassphrase);

// Replaces the cost of every new key for the rest of the process (unit tests
// and benchmarks, which would otherwise spend half a second on each).
void OverrideKdfCost(const crypto::Argon2Cost& cost);

// The growth rule on its own: `floorSeconds` is the measured time at the floor.
crypto::Argon2Cost ScaleKdfCost(const crypto::Argon2Cost& floor, double floorSeconds, double targetSeconds);

}  // namespace qk::storage
