#pragma once
// Numbers of the resource library's string table, by area. Messages double as
// document result codes (common/result_codes.h), so their numbers are fixed.
// A comment names the printf arguments of every text that takes some.

#include <cstdint>

namespace qk::ids {

// --- Application shell -------------------------------------------------------
// Document template string: "title\ndoc name\n...". The application title is
// the part before the first line feed.
constexpr uint32_t kAppTitle = 128;
constexpr uint32_t kDocTemplate = 128;
constexpr uint32_t kTrayTooltip = 200;         // cut to 63 characters
constexpr uint32_t kTrayChooseLogin = 1451;    // last item (1450) of the login menu
constexpr uint32_t kStorageMenuFile = 1700;    // storage submenu text, device 1
constexpr uint32_t kStorageMenuCard = 1701;    // storage submenu text, device 2
constexpr uint32_t kStoragePaneOpen = 1702;    // status bar: "<device> - " this, a database is open
constexpr uint32_t kStoragePaneClosed = 1703;  // status bar: "<device> - " this, none is open
constexpr uint32_t kMakerHomeAddress = 1850;   // opened with the "open" action
constexpr uint32_t kProductAddress = 1851;
constexpr uint32_t kMakerContactAddress = 1853;  // button of the about-the-maker dialog
constexpr uint32_t kSupportAddress = 1857;
constexpr uint32_t kStartupError = 1885;  // shown with kStartupErrorFormat
constexpr uint32_t kSettingsCaption = 2400;
constexpr uint32_t kInactivityMinutesInvalid = 2402;

// Applied to the text of kStartupError and the negative step code.
inline constexpr char kStartupErrorFormat[] = "%s\nError Code #%i";

// --- Database files ----------------------------------------------------------
constexpr uint32_t kOldFormatInnerHeader = 1005;  // followed by 0x1A in old files
constexpr uint32_t kOldFormatHeader = 1006;       // followed by 0x1A in old files
constexpr uint32_t kDatabaseFileHeader = 1007;    // followed by 0x1A in every classic file
constexpr uint32_t kHardenedFileHeader = 1009;    // followed by 0x1A in every hardened file
constexpr uint32_t kMsgNotDatabaseFile = 1274;
constexpr uint32_t kMsgSavePasswordCancelled = 1275;
constexpr uint32_t kMsgWrongPasswordOrDamaged = 1276;
constexpr uint32_t kMsgLoadFailed = 1277;
constexpr uint32_t kMsgSaveFailed = 1278;
constexpr uint32_t kMsgFileNameEmpty = 1279;
constexpr uint32_t kMsgSaveChanges = 1280;      // Yes / No / Cancel
constexpr uint32_t kMsgProtectPassword = 1281;  // Yes / No
constexpr uint32_t kMsgOpenPasswordCancelled = 1282;
constexpr uint32_t kMsgEntryProtected = 1283;
constexpr uint32_t kMsgFileDamaged = 1284;          // hardened file: contents damaged or changed
constexpr uint32_t kMsgOthersCanChangeFile = 1285;  // %s path; once per file and run
constexpr uint32_t kMsgRestoreRecovery = 1286;      // Yes / No, a recovery copy beside the opened file
constexpr uint32_t kMsgConvertToHardened = 1287;    // Yes / No, on the first save of a classic file
constexpr uint32_t kMsgFileChangedOutside = 1288;   // Yes / No, a save over a file another program replaced
constexpr uint32_t kMsgPasswordTooShort = 1340;
constexpr uint32_t kMsgPasswordTooLong = 1341;
constexpr uint32_t kMsgPasswordsDiffer = 1342;
constexpr uint32_t kFilterDatabaseFiles = 1600;  // with pattern "*.Pwd"
constexpr uint32_t kFilterAllFiles = 1601;       // with pattern "*.*"
constexpr uint32_t kTitleOpenDatabase = 1610;
constexpr uint32_t kTitleChooseDefaultDatabase = 1611;
constexpr uint32_t kTitleSaveDatabaseAs = 1612;
constexpr uint32_t kDestroyOverwriteAA = 1819;  // progress lines of Destroy database file
constexpr uint32_t kDestroyOverwrite55 = 1820;
constexpr uint32_t kDestroyOverwrite00 = 1821;
constexpr uint32_t kDestroyClosing = 1822;
constexpr uint32_t kDestroyDeleting = 1823;
constexpr uint32_t kDestroyDone = 1824;
constexpr uint32_t kDestroyStarting = 1825;
constexpr uint32_t kMsgDestroyFailed = 1826;  // the file could not be overwritten or deleted
constexpr uint32_t kMsgInternalError = 3010;  // %s module name, %d location number
constexpr uint32_t kUnnamedDatabase = 3419;
constexpr uint32_t kMsgConvertOldFormat = 3420;  // Yes / No

// --- Keystroke sender and key sequences --------------------------------------
constexpr uint32_t kMsgNotPasswordField = 1230;  // Yes / No
constexpr uint32_t kMsgWrongTargetWindow = 1232;
constexpr uint32_t kMsgTargetMismatchContinue = 1234;  // Yes / No
constexpr uint32_t kMsgTypingStopped = 1236;           // the target went while a login was typed
constexpr uint32_t kKeyItemPause = 1556;               // shown as "%s:\t%5.2f sec"

// --- Record wizard and application login dialog ------------------------------
constexpr uint32_t kRecordWizardCaption = 1100;
constexpr uint32_t kMsgLengthOutOfRange = 1200;
constexpr uint32_t kTargetSummaryTitle = 1201;
constexpr uint32_t kTargetSummaryProgram = 1202;
constexpr uint32_t kTargetSummaryNotUsed = 1203;
constexpr uint32_t kTargetSummaryWindowTitle = 1204;
constexpr uint32_t kTargetSummaryInputPath = 1205;
constexpr uint32_t kMsgTargetPropertyMissing = 1250;
constexpr uint32_t kTipTextTooLong = 1290;     // an editor refused a text past 65,535 bytes
constexpr uint32_t kTipCommentTooLong = 1291;  // an editor refused a comment past 1,024 characters
constexpr uint32_t kReasonUserNameEmpty = 1293;
constexpr uint32_t kReasonNameEmpty = 1295;
constexpr uint32_t kMsgEntryNotSaved = 1296;  // followed by the reason text
constexpr uint32_t kMsgUnknownKeyName = 1320;
constexpr uint32_t kMsgNameEmpty = 1351;
constexpr uint32_t kMsgNameNotUnique = 3350;

// --- Password generator ------------------------------------------------------
constexpr uint32_t kMsgNoMethodOrClass = 3429;
constexpr uint32_t kGenMethodSimple = 3430;  // method 1
constexpr uint32_t kGenMethodCast = 3431;    // method 2
constexpr uint32_t kGenMethodAes = 3432;     // method 3

// --- Recent files ----------------------------------------------------------------
constexpr uint32_t kMsgRecentFileMissing = 3440;  // %s the path; the entry leaves the list

// --- Tray notes ----------------------------------------------------------------
constexpr uint32_t kNoteNoDatabase = 3441;      // a login hot key while no database is open
constexpr uint32_t kNoteEmptySlot = 3442;       // %s the slot's hot key, which holds no login
constexpr uint32_t kMsgCardStorageGone = 3443;  // old settings named the smart card

// --- Web logins --------------------------------------------------------------
constexpr uint32_t kWebModeStrict = 3400;        // web mode 1
constexpr uint32_t kWebModeComplete = 3401;      // web mode 2
constexpr uint32_t kWebModeTitleAddress = 3402;  // web mode 3
constexpr uint32_t kWebModePositional = 3403;    // web mode 4
constexpr uint32_t kSubmitNone = 3404;
constexpr uint32_t kMsgNoBrowserWindow = 3405;
constexpr uint32_t kMsgPageUnreadable = 3406;
constexpr uint32_t kMsgPageReadFailed = 3407;
constexpr uint32_t kMsgProgramNotStarted = 3409;  // a login's program could not be started
constexpr uint32_t kMsgPageMismatch = 3410;
constexpr uint32_t kMsgNoBrowserForLogin = 3411;
constexpr uint32_t kElemTypeText = 3412;      // element type 1
constexpr uint32_t kElemTypePassword = 3413;  // 2
constexpr uint32_t kElemTypeCheckBox = 3414;  // 3
constexpr uint32_t kElemTypeRadio = 3415;     // 4
constexpr uint32_t kElemTypeButton = 3416;    // 6, 7, 8
constexpr uint32_t kElemTypeSelect = 3417;    // 9
constexpr uint32_t kElemTypeImage = 3418;     // 10
constexpr uint32_t kSubmitEnter = 3427;
constexpr uint32_t kMsgPagePartlyTaken = 3448;  // a page read was cut to what a login keeps

// --- Main view ---------------------------------------------------------------
constexpr uint32_t kTabAppLogins = 3000;
constexpr uint32_t kTabWebLogins = 3001;
constexpr uint32_t kTabNotes = 3002;
constexpr uint32_t kTabRecent = 3003;
constexpr uint32_t kPaneCounts = 3015;  // %u of the kind, %u in all, %u bytes
constexpr uint32_t kPaneClipboard = 3016;
constexpr uint32_t kShowChosenEntryName = 3017;  // the kind bar's button for command 32864 (no menu names it)
// Column headers, one line per column.
constexpr uint32_t kColumnsAppDetailed = 3370;  // 5 columns
constexpr uint32_t kColumnsAppSimple = 3371;
constexpr uint32_t kColumnsWebDetailed = 3372;  // 4 columns
constexpr uint32_t kColumnsWebSimple = 3373;
constexpr uint32_t kColumnsNoteDetailed = 3374;  // 2 columns
constexpr uint32_t kColumnsNoteSimple = 3375;
constexpr uint32_t kColumnsRecentDetailed = 3376;  // 2 columns
constexpr uint32_t kColumnsRecentSimple = 3377;
constexpr uint32_t kEmptyFolderName = 3421;

// --- Main view commands ------------------------------------------------------
constexpr uint32_t kMsgNoListOnTab = 1353;
constexpr uint32_t kNoRecentEntries = 3100;
constexpr uint32_t kNewFolderName = 3422;
constexpr uint32_t kTitleChooseLogin = 3423;
constexpr uint32_t kMsgQuickSlotTaken = 3424;  // %s hot-key text of the slot
constexpr uint32_t kMsgDeleteFolder = 3425;    // %s folder name
constexpr uint32_t kMsgNotFound = 3426;
// Moving in from and out to other password managers.
constexpr uint32_t kTitleImportForeign = 3700;
constexpr uint32_t kFilterKeePass = 3701;
constexpr uint32_t kFilterCsv = 3702;
constexpr uint32_t kFilterKeePassXml = 3703;
constexpr uint32_t kImportPasswordPrompt = 3704;  // %s file name
constexpr uint32_t kImportWorking = 3705;
constexpr uint32_t kMsgImportFailed = 3706;   // %s the reason
constexpr uint32_t kMsgExportWarning = 3707;  // Yes / No
constexpr uint32_t kTitleExportForeign = 3708;
constexpr uint32_t kMsgExportFailed = 3709;  // %s file name
constexpr uint32_t kMsgExportDone = 3710;    // %s file name
constexpr uint32_t kImportKeyFile = 3711;
constexpr uint32_t kMsgNothingToCopy = 32864;

}  // namespace qk::ids
