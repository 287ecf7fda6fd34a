/*
 * Converts the generator parameters to and from their stored block: seven 32-bit words in bytes
 * 0..27, then 65 symbol characters from byte 28. ToBlock and FromBlock must keep the same field
 * order.
 */
#include "generator/PwgPars.h"

#include <algorithm>

#include "common/little_endian.h"

namespace qk {

namespace {

// Field offsets of the stored block; bytes 93..95 are zero padding.
constexpr size_t kSymbolCharsOffset = 28;

}  // namespace

std::string_view PwgPars::SymbolText() const {
    // Without a zero the search ends at the array's end, so the view stays inside the array.
    auto end = std::find(symbolChars.begin(), symbolChars.end(), '\0');
    return {symbolChars.data(), static_cast<size_t>(end - symbolChars.begin())};
}

void PwgPars::SetSymbolText(std::string_view text) {
    // Clearing first removes the tail of a longer old text, which operator== would otherwise
    // compare, and keeps the last byte zero.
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
    for (size_t i = 0; i < std::size(words); ++i) qk::PutLe32(block.data() + 4 * i, words[i]);
    std::copy(symbolChars.begin(), symbolChars.end(), block.begin() + kSymbolCharsOffset);
    return block;
}

std::optional<PwgPars> PwgPars::FromBlock(std::span<const uint8_t> block) {
    // The size is tested first, so the first word is not read from a block that is too short.
    if (block.size() != kBlockSize || qk::GetLe32(block.data()) != kBlockSize) return std::nullopt;
    PwgPars p;
    p.useDigits = qk::GetLe32(block.data() + 4);
    p.useSymbols = qk::GetLe32(block.data() + 8);
    p.useLetters = qk::GetLe32(block.data() + 12);
    // The numbers are taken over unchecked; CGeneratorForm deals with a case outside 0..2.
    p.letterCase = static_cast<int32_t>(qk::GetLe32(block.data() + 16));
    p.pwLength = static_cast<int32_t>(qk::GetLe32(block.data() + 20));
    p.methodIndex = static_cast<int32_t>(qk::GetLe32(block.data() + 24));
    std::copy_n(block.begin() + kSymbolCharsOffset, p.symbolChars.size(), p.symbolChars.begin());
    p.symbolChars.back() = '\0';  // a damaged block must not leave the text unterminated
    return p;
}

}  // namespace qk
