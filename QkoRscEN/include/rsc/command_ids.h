#pragma once
// Command identifiers. The menus of the resource library send these numbers,
// and a second instance posts kExit to the first, so they are fixed.

#include <cstdint>

namespace qk::cmd {

// --- Application object ------------------------------------------------------
constexpr uint32_t kFileNew = 57600;   // a new, empty database
constexpr uint32_t kFileOpen = 57601;  // the open-file dialog
constexpr uint32_t kAbout = 57664;     // About box without splash time-out
constexpr uint32_t kSettings = 32814;
constexpr uint32_t kReloadResourcesFirst = 3300;  // 3300..3319 all reload the one library
constexpr uint32_t kReloadResourcesLast = 3319;

// --- Main frame --------------------------------------------------------------
constexpr uint32_t kExit = 32771;
constexpr uint32_t kToggleKindBar = 32784;
constexpr uint32_t kStorageCard = 32788;  // update only: checked while device 2
constexpr uint32_t kShowMainWindow = 32809;
constexpr uint32_t kStorageFile = 32822;
constexpr uint32_t kBackToLastTarget = 32827;
constexpr uint32_t kAboutMaker = 32857;
constexpr uint32_t kOpenMakerHome = 32858;    // address in string 1850
constexpr uint32_t kOpenProductPage = 32860;  // address in string 1851
constexpr uint32_t kOpenSupportPage = 32908;  // address in string 1857
constexpr uint32_t kHideToTray = 32901;
constexpr uint32_t kToggleSearchBar = 32902;
constexpr uint32_t kPasswordToClipboard = 32904;
constexpr uint32_t kIconSet1 = 32905;
constexpr uint32_t kIconSet2 = 32906;
constexpr uint32_t kIconSet3 = 32907;
constexpr uint32_t kSearchBoxDropDown = 1146;  // the search box control's drop-down

// --- Document ----------------------------------------------------------------
constexpr uint32_t kOpenDatabase = 32824;
constexpr uint32_t kOpenDatabaseToolbar = 32861;
constexpr uint32_t kSave = 32825;
constexpr uint32_t kSaveToolbar = 32862;
constexpr uint32_t kSaveAs = 32817;
constexpr uint32_t kCloseDatabase = 32789;  // enabled while a file is open
constexpr uint32_t kCloseDatabaseAlways = 32863;
constexpr uint32_t kCloseDatabaseAlways2 = 32823;
constexpr uint32_t kChangeMasterPassword = 32790;
constexpr uint32_t kDestroyDatabaseFile = 32804;
constexpr uint32_t kPauseAutoLogin = 32853;
constexpr uint32_t kImportOldFormat = 32866;
constexpr uint32_t kImportForeign = 32950;  // from another password manager
constexpr uint32_t kExportForeign = 32951;  // for another password manager
constexpr uint32_t kDebugWriteTestStorage = 32870;
constexpr uint32_t kDebugReadTestStorage = 32871;
constexpr uint32_t kAutoLoginCheck = 1500;  // internal: runs AutoLoginCheck

// --- Main view: logins -------------------------------------------------------
constexpr uint32_t kFillLogin = 32780;
constexpr uint32_t kFillLoginVariant1 = 32798;
constexpr uint32_t kFillLoginVariant2 = 32799;
constexpr uint32_t kPickTargetWindow = 1021;
constexpr uint32_t kOpenEntry = 32781;
constexpr uint32_t kOpenEntryBar = 1150;
constexpr uint32_t kFillChosenIntoLastWindow = 32855;
constexpr uint32_t kFillChosenTree = 1450;      // also the login menu's last item
constexpr uint32_t kFillChosenList = 1399;      // also hot key 12
constexpr uint32_t kFillQuickSlotFirst = 1400;  // 1400 + slot; hot keys 1..10 send 1400..1409
constexpr uint32_t kFillQuickSlotLast = 1408;   // the view fills slots 0..8
constexpr uint32_t kHotKeyCommandLast = 1409;
constexpr uint32_t kFillRecentFirst = 3100;  // 3100 + index in the recent list
constexpr uint32_t kFillRecentLast = 3199;
constexpr uint32_t kFillMarkedFirst = 3200;  // 3200 + index in the login menu table
constexpr uint32_t kFillMarkedLast = 3224;

// --- Main view: entries and folders ------------------------------------------
constexpr uint32_t kNewEntry = 32872;
constexpr uint32_t kNewEntryWizard = 32873;
constexpr uint32_t kNewEntryProperties = 32832;
constexpr uint32_t kNewFolder = 32867;
constexpr uint32_t kEditEntry = 32795;
constexpr uint32_t kEditKeySequence = 32796;
constexpr uint32_t kEditWithWizard = 32831;
constexpr uint32_t kChangePassword = 32779;
constexpr uint32_t kChangePasswordChosen = 32856;
constexpr uint32_t kProtectPassword = 32800;
constexpr uint32_t kRename = 32868;
constexpr uint32_t kDelete = 32777;
constexpr uint32_t kCut = 32875;
constexpr uint32_t kCopy = 32876;
constexpr uint32_t kPaste = 32877;
constexpr uint32_t kMoveDown = 32829;
constexpr uint32_t kMoveUp = 32830;
constexpr uint32_t kSort = 32893;
constexpr uint32_t kExpandAll = 32897;
constexpr uint32_t kCollapseAll = 32898;
constexpr uint32_t kClearQuickSlot = 32882;
constexpr uint32_t kAssignQuickSlotFirst = 32883;  // 32883 + slot, slots 0..8
constexpr uint32_t kAssignQuickSlotLast = 32891;
constexpr uint32_t kCopyUserName = 32899;
constexpr uint32_t kCopyPassword = 32900;
constexpr uint32_t kFind = 32880;
constexpr uint32_t kFindNext = 32881;
constexpr uint32_t kQuickSearch = 1145;
constexpr uint32_t kShowChosenEntry = 32864;
constexpr uint32_t kDetailedColumns = 32826;
constexpr uint32_t kNoEffect1 = 32776;
constexpr uint32_t kNoEffect2 = 32792;
constexpr uint32_t kNoEffect3 = 32894;
constexpr uint32_t kGeneratePassword = 32903;  // element list's generate button

}  // namespace qk::cmd
