#pragma once
// The password generator's remembered parameters, stored as one 96-byte
// little-endian block ("PwgPars"). A block whose length or first word is not
// 96 is ignored as a whole and the defaults apply.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qk {

struct PwgPars {
    static constexpr uint32_t kBlockSize = 96;
    static constexpr size_t kMaxSymbolChars = 64;
    enum LetterCase : int32_t { kUpperOnly = 0, kLowerOnly = 1, kBothCases = 2 };

    uint32_t blockSize = kBlockSize;
    uint32_t useDigits = 1;
    uint32_t useSymbols = 0;
    uint32_t useLetters = 1;
    int32_t letterCase = kBothCases;
    int32_t pwLength = 8;
    int32_t methodIndex = -1;                             // list position at the last confirmation; -1 none
    std::array<char, kMaxSymbolChars + 1> symbolChars{};  // NUL-terminated
    std::array<uint8_t, 3> padding{};

    // The symbol text, up to its terminating zero.
    std::string_view SymbolText() const;
    // Stores text cut to 64 characters.
    void SetSymbolText(std::string_view text);

    std::array<uint8_t, kBlockSize> ToBlock() const;
    // nullopt for a block of the wrong length or with a wrong first word.
    static std::optional<PwgPars> FromBlock(std::span<const uint8_t> block);

    bool operator==(const PwgPars&) const = default;
};
static_assert(sizeof(PwgPars) == PwgPars::kBlockSize, "the in-memory record mirrors the stored block");

}  // namespace qk
