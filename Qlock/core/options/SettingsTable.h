#pragma once
// The one table of the stored "Settings" and "Card" values: name, field,
// default, save group and reading rule. Loading, saving and the defaults of a
// new options object all walk it, in its order (the order values are read and
// written in).

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "options/Options.h"

namespace qk {

inline constexpr std::string_view kOptionsRootKey = "Software\\Tarnwick\\Quillock";
inline constexpr std::string_view kSettingsKey = "Settings";
inline constexpr std::string_view kCardKey = "Card";
inline constexpr std::string_view kWinPosKey = "WinPos";

using SettingField = std::variant<uint8_t COptionsFields::*, uint32_t COptionsFields::*, int32_t COptionsFields::*,
                                  std::string COptionsFields::*, SecureBuffer COptionsFields::*,
                                  ColumnSizeTable COptionsFields::*, qk::PwgPars COptionsFields::*>;

enum SettingRule : uint32_t {
    kReadLowByte = 0x1,               // a 0/1 flag: only the low byte of the stored number counts
    kNeverRead = 0x2,                 // written by saves, but loading resets it to its default
    kLoadDefaultIsDefaultFile = 0x4,  // a missing value reads as Default.pwd in the program folder
    kWriteOnlyWhenChanged = 0x8,      // a full save writes it only when it differs from its default
};

struct SettingDef {
    std::string_view subkey;
    std::string_view name;
    int32_t saveGroup;  // kSaveGeneral, kSavePwgPars or kSaveColumnSizes
    SettingField field;
    uint32_t numberDefault = 0;
    std::string_view textDefault = {};
    uint32_t rules = 0;
};

std::span<const SettingDef> SettingsTable();

}  // namespace qk
