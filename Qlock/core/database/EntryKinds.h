#pragma once
// Entry kinds, entry and folder flag bits, and the database's error codes.
// Kind codes are powers of two so that kinds combine into masks.

#include <array>
#include <cstdint>

namespace qk {

inline constexpr uint32_t kKindApp = 256;      // application login
inline constexpr uint32_t kKindWeb = 512;      // web login
inline constexpr uint32_t kKindNote = 1024;    // note
inline constexpr uint32_t kKindRecent = 2048;  // recently used reference, never saved
inline constexpr uint32_t kKindMaskAll = 0x0F00;
inline constexpr uint32_t kKindMaskStored = 0x0700;

// Wherever kinds are enumerated, this is the order.
inline constexpr std::array<uint32_t, 4> kAllKinds = {kKindApp, kKindWeb, kKindNote, kKindRecent};
inline constexpr std::array<uint32_t, 3> kStoredKinds = {kKindApp, kKindWeb, kKindNote};

// Index of a kind in kAllKinds, or -1 for any other code.
constexpr int KindIndex(uint32_t kind) {
    for (int i = 0; i < int(kAllKinds.size()); ++i)
        if (kAllKinds[size_t(i)] == kind) return i;
    return -1;
}
constexpr bool IsStoredKind(uint32_t kind) { return kind == kKindApp || kind == kKindWeb || kind == kKindNote; }

// Entry flag bits (u16).
inline constexpr uint16_t kEntryAutoLogin = 0x0001;
inline constexpr uint16_t kEntryUserOption = 0x0002;       // app: confirm before typing; web: fill actions
inline constexpr uint16_t kEntryNoPwdFieldCheck = 0x0004;  // app: never check for a password field
inline constexpr uint16_t kEntryPwdProtected = 0x0008;     // unforced password sets refused, never searched
inline constexpr uint16_t kEntryMarked = 0x0010;
inline constexpr uint16_t kEntryImported = 0x0020;  // converted from the old file format

// Folder flag bits (u16).
inline constexpr uint16_t kFolderExpanded = 0x0001;
inline constexpr uint16_t kFolderRoot = 0x0002;

inline constexpr uint8_t kNoQuickSlot = 255;
inline constexpr int kQuickSlotCount = 9;

// Why the database refused an entry (Error codes of CPwdDatabase::AddEntry).
inline constexpr int32_t kDbErrInvalidKind = 8;
inline constexpr int32_t kDbErrFolderNotFound = 9;

// Format version passed to every save and load (not stored).
inline constexpr int kDbFormatVersion = 2;

}  // namespace qk
