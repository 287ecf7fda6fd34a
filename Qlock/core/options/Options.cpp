/*
 * Moves the program's options between memory and a settings store. Most values are driven by the
 * settings table: each row names a subkey, a value, a default, rules and a pointer to the member
 * that holds it, and the type of that pointer selects how the value is defaulted, read or written.
 * The window placement bypasses the table and is loaded and saved by its own pair of methods. Each
 * load or save opens the root key, works through m_rootKey and drops it again before returning
 * true. The object holds usable defaults from construction on, before anything is loaded.
 */
#include "options/Options.h"

#include <algorithm>
#include <type_traits>

#include "common/program_folder.h"
#include "common/user_data_folder.h"
#include "envelope/PwdCipher.h"
#include "options/SettingsTable.h"
#include "options/SettingsValues.h"

namespace qk {

namespace {

// "Default.pwd" in the user's data folder; in the program folder only when no home is known.
std::string DefaultDatabasePath() {
    const std::string path = InUserDataFolder("Default.pwd");
    return path.empty() ? InProgramFolder("Default.pwd") : path;
}

constexpr std::array<int32_t, 5> kDefaultColumnWidths = {100, 50, 200, 200, 200};
// Four lists of five columns at four bytes each, 80 bytes in all.
constexpr size_t kColumnSizesBytes = 4 * 5 * 4;

// Smallest window sizes a missing value falls back to.
constexpr int32_t kMinDetailsWidth = 300;
// Used for both heights and for the width without details.
constexpr int32_t kMinOtherSize = 150;

constexpr std::string_view kDetailsValue = "Details";
constexpr std::string_view kDetailsWidthValue = "WinXSzDet";
constexpr std::string_view kDetailsHeightValue = "WinYSzDet";
constexpr std::string_view kListWidthValue = "WinXSz";
constexpr std::string_view kListHeightValue = "WinYSz";
constexpr std::string_view kDockStateValue = "DockState";

// Joins several lambdas into one visitor, so that std::visit picks the one whose parameter matches
// the member pointer's type. A field type added to the table's variant needs a lambda in each of
// the three visitors below, or the code does not compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Writes the widths list by list, lowest byte first whatever the machine's byte order: 200 becomes
// C8 00 00 00. ColumnSizesFromBytes must walk the table in the same order.
std::array<uint8_t, kColumnSizesBytes> ColumnSizesToBytes(const ColumnSizeTable& table) {
    std::array<uint8_t, kColumnSizesBytes> bytes{};
    size_t at = 0;
    for (const auto& list : table)
        for (int32_t width : list)
            for (int shift = 0; shift < 32; shift += 8)
                bytes[at++] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> shift);
    return bytes;
}

ColumnSizeTable ColumnSizesFromBytes(const std::array<uint8_t, kColumnSizesBytes>& bytes) {
    ColumnSizeTable table{};
    size_t at = 0;
    for (auto& list : table)
        for (int32_t& width : list) {
            uint32_t v = 0;
            for (int shift = 0; shift < 32; shift += 8) v |= uint32_t{bytes[at++]} << shift;
            width = static_cast<int32_t>(v);
        }
    return table;
}

// Numbers and texts take their default from the table row; the column widths and the generator
// parameters ignore the row and use built-in values.
void SetDefault(COptionsFields& o, const SettingDef& def) {
    std::visit(Overloaded{
                   [&](uint8_t COptionsFields::*f) { o.*f = static_cast<uint8_t>(def.numberDefault); },
                   [&](uint32_t COptionsFields::*f) { o.*f = def.numberDefault; },
                   [&](int32_t COptionsFields::*f) { o.*f = static_cast<int32_t>(def.numberDefault); },
                   [&](std::string COptionsFields::*f) { o.*f = std::string(def.textDefault); },
                   [&](SecureBuffer COptionsFields::*f) { o.*f = SecureBuffer(def.textDefault); },
                   [&](ColumnSizeTable COptionsFields::*f) { (o.*f).fill(kDefaultColumnWidths); },
                   [&](qk::PwgPars COptionsFields::*f) { o.*f = qk::PwgPars{}; },
               },
               def.field);
}

void LoadSetting(COptionsFields& o, ISettingsKey& root, const SettingDef& def) {
    // Such a setting goes back to its default on every load, whatever the store or the object
    // held.
    if (def.rules & kNeverRead) {
        SetDefault(o, def);
        return;
    }
    auto number = [&] {
        uint32_t v = ReadNumber(root, def.subkey, def.name, def.numberDefault);
        // With this rule a stored 0x0105 is read as 5; the mask applies to the fallback as well.
        return (def.rules & kReadLowByte) ? (v & 0xFFu) : v;
    };
    std::visit(Overloaded{
                   [&](uint8_t COptionsFields::*f) { o.*f = static_cast<uint8_t>(number()); },
                   [&](uint32_t COptionsFields::*f) { o.*f = number(); },
                   [&](int32_t COptionsFields::*f) { o.*f = static_cast<int32_t>(number()); },
                   [&](std::string COptionsFields::*f) {
                       // The default path depends on the user's folders, so it is worked out at
                       // load time and cannot stand in the table.
                       std::string fallback = (def.rules & kLoadDefaultIsDefaultFile) ? DefaultDatabasePath()
                                                                                      : std::string(def.textDefault);
                       o.*f = ReadText(root, def.subkey, def.name, fallback);
                   },
                   [&](SecureBuffer COptionsFields::*f) {
                       o.*f = ReadSecretText(root, def.subkey, def.name, SecureBuffer(def.textDefault));
                   },
                   [&](ColumnSizeTable COptionsFields::*f) {
                       // What the stored value does not cover keeps its former width.
                       auto bytes = ColumnSizesToBytes(o.*f);
                       ReadBinary(root, def.subkey, def.name, bytes);
                       o.*f = ColumnSizesFromBytes(bytes);
                   },
                   [&](qk::PwgPars COptionsFields::*f) {
                       std::array<uint8_t, qk::PwgPars::kBlockSize> block{};
                       auto length = ReadBinary(root, def.subkey, def.name, block);
                       std::optional<qk::PwgPars> stored;
                       // Only a value of exactly the block size is decoded. Otherwise the built-in
                       // parameters apply, not the former ones as with the column widths.
                       if (length == block.size()) stored = qk::PwgPars::FromBlock(block);
                       o.*f = stored.value_or(qk::PwgPars{});
                   },
               },
               def.field);
}

void SaveSetting(const COptionsFields& o, ISettingsKey& root, const SettingDef& def) {
    // Failures are skipped on purpose: one unwritable value must not stop the others.
    std::visit(
        Overloaded{
            [&](uint8_t COptionsFields::*f) { WriteNumber(root, def.subkey, def.name, o.*f); },
            [&](uint32_t COptionsFields::*f) { WriteNumber(root, def.subkey, def.name, o.*f); },
            [&](int32_t COptionsFields::*f) { WriteNumber(root, def.subkey, def.name, static_cast<uint32_t>(o.*f)); },
            [&](std::string COptionsFields::*f) {
                // The comparison is with the table's default, not with the value last loaded.
                if ((def.rules & kWriteOnlyWhenChanged) && o.*f == def.textDefault) return;
                WriteText(root, def.subkey, def.name, o.*f);
            },
            [&](SecureBuffer COptionsFields::*f) {
                // Comparing and writing through the view avoids an extra copy of the secret in an
                // ordinary string.
                if ((def.rules & kWriteOnlyWhenChanged) && (o.*f).view() == def.textDefault) return;
                WriteText(root, def.subkey, def.name, (o.*f).view());
            },
            [&](ColumnSizeTable COptionsFields::*f) {
                WriteBinary(root, def.subkey, def.name, ColumnSizesToBytes(o.*f));
            },
            [&](qk::PwgPars COptionsFields::*f) { WriteBinary(root, def.subkey, def.name, (o.*f).ToBlock()); },
        },
        def.field);
}

}  // namespace

// Fills in the defaults without touching the store. Only a pointer to the store is kept, so the
// store must outlive this object and its copies.
COptions::COptions(ISettingsStore& store) : m_store(&store) {
    for (const SettingDef& def : SettingsTable()) SetDefault(*this, def);
}

// The copy shares the store, but a root key open in the other object is not carried over.
COptions::COptions(const COptions& other) : COptionsFields(other), m_store(other.m_store) {}

// Takes over the option values only; this object keeps its own store and root key.
COptions& COptions::operator=(const COptions& other) {
    if (this != &other) {
        COptionsFields::operator=(other);
    }
    return *this;
}

COptions::~COptions() = default;

// Leaves the key open in m_rootKey for the caller, who resets it when done.
bool COptions::OpenRootKey() {
    m_rootKey = m_store->OpenKey(kOptionsRootKey, true);
    return m_rootKey != nullptr;
}

// When the root key cannot be opened, the fields keep the values they had.
bool COptions::LoadSettings() {
    if (!OpenRootKey()) return false;
    for (const SettingDef& def : SettingsTable()) LoadSetting(*this, *m_rootKey, def);
    m_rootKey.reset();
    // Has to follow the loop, which is what brings StorageDev up to date.
    CurrentStorageDev = StorageDev;
    OptionsChanged = 0;
    return true;
}

// The mask combines save groups, and a group whose bit is missing is left alone in the store. True
// means that the root key could be opened, not that each value was written.
bool COptions::SaveSettings(int32_t mask) {
    if (!OpenRootKey()) return false;
    // Groups go out in this order: the plain values, the column widths, the generator block.
    for (int32_t group : {kSaveGeneral, kSaveColumnSizes, kSavePwgPars}) {
        if (!(mask & group)) continue;
        for (const SettingDef& def : SettingsTable())
            if (def.saveGroup == group) SaveSetting(*this, *m_rootKey, def);
    }
    m_rootKey.reset();
    OptionsChanged = 0;
    return true;
}

bool COptions::LoadWindowPlacement() {
    if (!OpenRootKey()) return false;
    ISettingsKey& root = *m_rootKey;
    auto readSize = [&](std::string_view name, int32_t current, int32_t minimum) {
        // The minimum bounds only the fallback: with 150, a current size of 0 falls back to 150
        // and one of 420 stays 420, while a size found in the store is taken as it is.
        uint32_t fallback = static_cast<uint32_t>(std::max(current, minimum));
        return static_cast<int32_t>(ReadNumber(root, kWinPosKey, name, fallback));
    };
    Details = ReadNumber(root, kWinPosKey, kDetailsValue, Details);
    WinSizeDet.cx = readSize(kDetailsWidthValue, WinSizeDet.cx, kMinDetailsWidth);
    WinSizeDet.cy = readSize(kDetailsHeightValue, WinSizeDet.cy, kMinOtherSize);
    WinSize.cx = readSize(kListWidthValue, WinSize.cx, kMinOtherSize);
    WinSize.cy = readSize(kListHeightValue, WinSize.cy, kMinOtherSize);
    // Without a stored block the present dock state stays.
    if (auto dock = ReadBlock(root, kWinPosKey, kDockStateValue)) DockState = std::move(*dock);
    m_rootKey.reset();
    return true;
}

// The size stored for the other mode is not touched, so each mode finds its own last size again
// after a switch.
bool COptions::SaveWindowPlacement() {
    if (!OpenRootKey()) return false;
    ISettingsKey& root = *m_rootKey;
    WriteNumber(root, kWinPosKey, kDetailsValue, Details);
    // Only the size of the mode in force is written.
    if (Details) {
        WriteNumber(root, kWinPosKey, kDetailsWidthValue, static_cast<uint32_t>(WinSizeDet.cx));
        WriteNumber(root, kWinPosKey, kDetailsHeightValue, static_cast<uint32_t>(WinSizeDet.cy));
    } else {
        WriteNumber(root, kWinPosKey, kListWidthValue, static_cast<uint32_t>(WinSize.cx));
        WriteNumber(root, kWinPosKey, kListHeightValue, static_cast<uint32_t>(WinSize.cy));
    }
    WriteBinary(root, kWinPosKey, kDockStateValue, DockState);
    m_rootKey.reset();
    return true;
}

// Builds the hot-key text of one slot, counted from 0, out of the shared setting:
// "Ctrl+Shift+F1..F10" gives "Ctrl+Shift+F3" for slot 2. With the digit set, slot 9 gives the key
// "0". The result is empty when the slot is 10 or more, which would run past the digit string, or
// when the key part is neither of the two sets.
std::string COptions::SlotHotkeyText(uint32_t slot) const {
    if (slot >= 10) return {};
    // ParseHotkey upper-cases the key part, so a setting stored as "f1..f10" still matches the
    // function key set.
    HotkeyParts parts = qk::ParseHotkey(SendSeqHotkey);
    std::string key;
    if (parts.key == kDigitKeySet)
        key = std::string(1, "1234567890"[slot]);
    else if (parts.key == kFunctionKeySet)
        key = "F" + std::to_string(slot + 1);
    else
        return {};
    return qk::FormatHotkey(parts.ctrl, parts.alt, parts.shift, key);
}

}  // namespace qk
