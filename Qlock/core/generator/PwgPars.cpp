#include "generator/PwgPars.h"

#include <algorithm>

namespace {

// Field offsets of the stored block; bytes 93..95 are zero padding.
constexpr size_t kSymbolCharsOffset = 28;

void PutU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

}  // namespace

std::string_view PwgPars::SymbolText() const {
    auto end = std::find(symbolChars.begin(), symbolChars.end(), '\0');
    return {symbolChars.data(), static_cast<size_t>(end - symbolChars.begin())};
}

void PwgPars::SetSymbolText(std::string_view text) {
    symbolChars.fill('\0');
    std::copy_n(text.begin(), std::min(text.size(), kMaxSymbolChars), symbolChars.begin());
}

std::array<uint8_t, PwgPars::kBlockSize> PwgPars::ToBlock() const {
    std::array<uint8_t, kBlockSize> block{};
    const uint32_t words[] = {blockSize,
                              useDigits,
                              useSymbols,
                              useLetters,
                              static_cast<uint32_t>(letterCase),
                              static_cast<uint32_t>(pwLength),
                              static_cast<uint32_t>(methodIndex)};
    for (size_t i = 0; i < std::size(words); ++i) PutU32(block.data() + 4 * i, words[i]);
    std::copy(symbolChars.begin(), symbolChars.end(), block.begin() + kSymbolCharsOffset);
    return block;
}

std::optional<PwgPars> PwgPars::FromBlock(std::span<const uint8_t> block) {
    if (block.size() != kBlockSize || GetU32(block.data()) != kBlockSize) return std::nullopt;
    PwgPars p;
    p.useDigits = GetU32(block.data() + 4);
    p.useSymbols = GetU32(block.data() + 8);
    p.useLetters = GetU32(block.data() + 12);
    p.letterCase = static_cast<int32_t>(GetU32(block.data() + 16));
    p.pwLength = static_cast<int32_t>(GetU32(block.data() + 20));
    p.methodIndex = static_cast<int32_t>(GetU32(block.data() + 24));
    std::copy_n(block.begin() + kSymbolCharsOffset, p.symbolChars.size(), p.symbolChars.begin());
    p.symbolChars.back() = '\0';  // a damaged block must not leave the text unterminated
    return p;
}
