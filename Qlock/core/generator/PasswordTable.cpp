/*
 * Builds the character table during compilation and hands out one shared constant, so nothing has
 * to be initialised before the first call.
 */
#include "generator/PasswordClasses.h"

#include <string_view>

namespace qk {

namespace {

constexpr std::string_view kAwkward = "\"$'?\\`|";

constexpr bool IsAwkward(char c) { return kAwkward.find(c) != std::string_view::npos; }

constexpr std::array<PasswordTableEntry, kPasswordTableSize> BuildTable() {
    std::array<PasswordTableEntry, kPasswordTableSize> table{};
    size_t at = 0;
    // The order fixes the positions: 26 + 26 + 10 entries put '!' at 62, and the 32 punctuation
    // characters end at 93.
    for (char c = 'a'; c <= 'z'; ++c) table[at++] = {c, kClassLower};
    for (char c = 'A'; c <= 'Z'; ++c) table[at++] = {c, kClassUpper};
    // The string_view leaves out the literal's terminating zero, which a loop over the literal
    // itself would add as an entry.
    for (char c : std::string_view("1234567890")) table[at++] = {c, kClassDigits};
    for (char c = 0x21; c <= 0x7E; ++c) {
        bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) table[at++] = {c, IsAwkward(c) ? kAwkwardPunctuation : uint16_t{kClassSymbols}};
    }
    return table;
}

constexpr auto kTable = BuildTable();
static_assert(kTable[93].ch == '~' && kTable[62].ch == '!', "every printable character once, in order");

}  // namespace

const std::array<PasswordTableEntry, kPasswordTableSize>& PasswordTable() { return kTable; }

}  // namespace qk
