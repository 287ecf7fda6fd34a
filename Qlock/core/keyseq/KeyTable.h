#pragma once
// The fixed vocabulary of key sequences: the tokens, the key-name table (its
// order is the search order) and the display names shown to the user.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qk::keyseq {

// Tokens, matched case-sensitively and exactly as written.
inline constexpr std::string_view kTokUserName = "<USERNAME>";
inline constexpr std::string_view kTokPassword = "<PASSWORD>";
inline constexpr std::string_view kTokTab = "<_TAB>";
inline constexpr std::string_view kTokEnter = "<_ENTER>";
inline constexpr std::string_view kTokPause = "<PAUSE>";
inline constexpr std::string_view kTokCtrl = "<CTRL>";
inline constexpr std::string_view kTokAlt = "<ALT>";
inline constexpr std::string_view kTokShift = "<SHIFT>";
inline constexpr std::string_view kTokForceKey = "<KST>";
inline constexpr std::string_view kTokLessThan = "<<>";

// The characters that "<_TAB>" and "<_ENTER>" type.
inline constexpr uint32_t kTabChar = 9;
inline constexpr uint32_t kEnterChar = 10;

inline constexpr uint32_t kMaxPauseMs = 5000;

struct KeyTableEntry {
    std::string_view name;
    uint32_t code;
};

struct DisplayNamePair {
    std::string_view internal;
    std::string_view display;
};

std::span<const KeyTableEntry> KeyTable();
std::span<const DisplayNamePair> DisplayNames();

// Exact (case-sensitive) lookup of a key name; nullopt when it is not in the table.
std::optional<uint32_t> FindKeyCode(std::string_view name);
// The first name in table order for a code; empty when the code has none.
std::string_view FindKeyTableName(uint32_t code);

}  // namespace qk::keyseq
