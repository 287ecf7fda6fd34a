#pragma once
// Class request bits of the password generator and the 94-character table of
// its table methods.

#include <array>
#include <cstddef>
#include <cstdint>

namespace qk {

enum PasswordClass : uint32_t {
    kClassDigits = 0x1,
    kClassSymbols = 0x2,  // simple method: the user's symbol text; table methods: the punctuation
    kClassUpper = 0x4,
    kClassLower = 0x8,
    kClassAwkward = 0x10,  // punctuation that is hard to type or quote; no caller requests it
};

// Class word of the seven awkward punctuation characters. A request that
// leaves exactly this word (symbols and awkward together) excludes them.
inline constexpr uint16_t kAwkwardPunctuation = kClassSymbols | kClassAwkward;

struct PasswordTableEntry {
    char ch;
    uint16_t classes;
};

inline constexpr size_t kPasswordTableSize = 94;

// a..z, A..Z, 1..9 then 0, then the 32 other printable ASCII characters in code order.
const std::array<PasswordTableEntry, kPasswordTableSize>& PasswordTable();

}  // namespace qk
