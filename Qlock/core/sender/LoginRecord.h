#pragma once
// LoginRecord: the detached copy of an application login that the key
// engine reads. Its caller creates it under the database lock and frees it;
// the password lives only in its wiping buffer.

#include <cstdint>
#include <string>
#include <vector>

#include "common/secure_buffer.h"

namespace qk::sender {

struct LoginRecord {
    uint32_t entryFlags = 0;
    std::string name;      // not used by the sender
    std::string userName;  // read with the key-reading rules
    std::string keySequence;
    uint16_t matchFlags = 0;
    std::vector<uint8_t> targetBlock;
    qk::SecureBuffer password;  // typed character by character, never read as tokens
};

}  // namespace qk::sender
