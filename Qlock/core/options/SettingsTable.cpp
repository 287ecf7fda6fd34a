/*
 * Lists the stored settings as data, so that a setting's name, field, default, save group and
 * rules stand in one row. Code that walks the span from SettingsTable can treat the rows alike and
 * pick the value's type from the member pointer held in the row.
 */
#include "options/SettingsTable.h"

namespace qk {

namespace {

using F = COptionsFields;

// numberDefault is unsigned, so -1 is given as its 32-bit pattern; converted to the int32_t field
// it is -1 again, which InactivityField::Load shows as an unticked box.
constexpr uint32_t kMinusOne = 0xFFFFFFFFu;  // WaitInactiveToClose: never close

// Rows are filled by position: a text default needs a 0 for the number before it, and a rule after
// a number needs {} for the text. The member pointer's type selects the variant alternative, so a
// field of a type SettingField does not list will not compile. The two block rows, ColumnSizes and
// PwgPars, give no default here and have save groups of their own, so a general save can leave
// them out.
const SettingDef kTable[] = {
    {kSettingsKey, "DefFilePath", kSaveGeneral, &F::DefFilePath, 0, "", kLoadDefaultIsDefaultFile},
    {kSettingsKey, "AutoReadAtStart", kSaveGeneral, &F::AutoReadAtStart, 0, {}, kReadLowByte},
    {kSettingsKey, "AutoSave", kSaveGeneral, &F::AutoSave, 0, {}, kReadLowByte},
    {kSettingsKey, "DestroyAftOp", kSaveGeneral, &F::DestroyAftOp, 0, {}, kReadLowByte},
    {kSettingsKey, "TestPwdDst", kSaveGeneral, &F::TestPwdDst, 1, {}, kReadLowByte},
    {kSettingsKey, "SendSeqHotkey", kSaveGeneral, &F::SendSeqHotkey, 0, "Ctrl+Shift+F1..F10"},
    {kSettingsKey, "SendListHotkey", kSaveGeneral, &F::SendListHotkey, 0, "Alt+Z"},
    {kSettingsKey, "OpenToDef", kSaveGeneral, &F::OpenToDef, 0, {}, kReadLowByte},
    {kSettingsKey, "StorageDev", kSaveGeneral, &F::StorageDev, kStorageFile, {}, kNeverRead},
    {kSettingsKey, "WaitInactiveToClose", kSaveGeneral, &F::WaitInactiveToClose, kMinusOne},
    {kSettingsKey, "SendSpeed", kSaveGeneral, &F::SendSpeed, 81},
    {kSettingsKey, "SendAlwChkPwdField", kSaveGeneral, &F::SendAlwChkPwdField, 0},
    {kSettingsKey, "WebPageTout", kSaveGeneral, &F::WebPageTout, 30},
    {kSettingsKey, "IconSet", kSaveGeneral, &F::IconSet, 1},
    {kSettingsKey, "ClipboardClearSeconds", kSaveGeneral, &F::ClipboardClearSeconds, 10},
    {kSettingsKey, "CloseOnScreenLock", kSaveGeneral, &F::CloseOnScreenLock, 1},
    {kSettingsKey, "DefaultPassphrase", kSaveGeneral, &F::DefaultPassphrase, 0, kShippedDefaultPassphrase,
     kWriteOnlyWhenChanged},
    {kSettingsKey, "Browser", kSaveGeneral, &F::Browser, 0, "", kWriteOnlyWhenChanged},
    {kSettingsKey, "RecentFiles", kSaveGeneral, &F::RecentFiles, 0, "", kWriteOnlyWhenChanged},
    {kSettingsKey, "SaveFormat", kSaveGeneral, &F::SaveFormat, 0, "hardened", kWriteOnlyWhenChanged},
    {kSettingsKey, "ClassicFiles", kSaveGeneral, &F::ClassicFiles, 0, "", kWriteOnlyWhenChanged},
    {kSettingsKey, "ColumnSizes", kSaveColumnSizes, &F::ColumnSizes},
    {kSettingsKey, "PwgPars", kSavePwgPars, &F::PwgPars},
    {kCardKey, "AutoCloseAtRemove", kSaveGeneral, &F::AutoCloseAtRemove, 1},
    {kCardKey, "AutoReadAtInsert", kSaveGeneral, &F::AutoReadAtInsert, 1},
    {kCardKey, "CardPinSame", kSaveGeneral, &F::CardPinSame, 1},
    {kCardKey, "ReaderName", kSaveGeneral, &F::ReaderName, 0, ""},
    {kCardKey, "CardName", kSaveGeneral, &F::CardName, 0, ""},
};

}  // namespace

// The span points into a static array and stays valid while the program runs.
std::span<const SettingDef> SettingsTable() { return kTable; }

}  // namespace qk
