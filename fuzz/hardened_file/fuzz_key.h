#pragma once
// The one cheap key of the hardened-file fuzzer and its seeds: a fixed salt
// and the smallest cost, so that inputs made under it pass the key check and
// reach the decryption, the tag, the inflation and the stream reader.

#include <cstdlib>
#include <vector>

#include "envelope/HardenedKey.h"

inline const qk::storage::CHardenedKey& FuzzKey() {
    static const qk::storage::CHardenedKey key = [] {
        qk::storage::CHardenedKey k;
        if (!qk::storage::DeriveHardenedKey("fuzz", std::vector<uint8_t>(32, 0x5A), {8, 1, 1}, false, k)) std::abort();
        return k;
    }();
    return key;
}
