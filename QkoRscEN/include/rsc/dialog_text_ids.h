#pragma once
// Texts of the dialog templates (labels, check boxes, buttons, group titles,
// captions), grouped by template. Each template owns the numbers
//     40000 + template × 100 + n   (n = 0..99),
// above every message and list text of string_ids.h (which end below 40000).
// Group 0 (40000..40099) holds texts that belong to no template of ours: the
// addition to the system's open-file dialog and the lists' drag image.
// A "&" marks the mnemonic of a control's text.

#include <cstdint>

namespace qk::ids {

// --- No template -------------------------------------------------------------
constexpr uint32_t kOpenDialogOpenByDefault = 40000;  // check box 1007 of the open dialog
constexpr uint32_t kDragImageRowCount = 40001;        // %u dragged rows
constexpr uint32_t kWizardBack = 40002;               // the wizard sheet's buttons
constexpr uint32_t kWizardNext = 40003;
constexpr uint32_t kWizardFinish = 40004;
constexpr uint32_t kWizardCancel = 40005;

// --- 102 web entry properties (also the capture wizard's element list) ---------
constexpr uint32_t kWebEntryCaption = 50200;
constexpr uint32_t kWebEntryName = 50201;
constexpr uint32_t kWebEntryComment = 50202;
constexpr uint32_t kWebEntryAddress = 50203;
constexpr uint32_t kWebEntryTitle = 50204;
constexpr uint32_t kWebEntryElements = 50205;
constexpr uint32_t kWebEntryShowValues = 50206;
constexpr uint32_t kWebEntryGenerate = 50207;
constexpr uint32_t kWebEntryRefresh = 50208;
constexpr uint32_t kWebEntrySubmit = 50209;
constexpr uint32_t kWebEntryWebMode = 50210;
constexpr uint32_t kWebEntryAutoFill = 50211;
constexpr uint32_t kWebEntryAskLogin = 50212;
constexpr uint32_t kWebEntryColumns = 50213;  // one line per column

// --- 170 pick window (floating while a window is picked) -------------------
constexpr uint32_t kPickFloatingHelp = 57000;

// --- 252..258 capture wizard pages -----------------------------------------
constexpr uint32_t kExpWizCaption = 65200;
constexpr uint32_t kExpStartQuestion = 65201;
constexpr uint32_t kExpStartCapture = 65202;
constexpr uint32_t kExpStartSimple = 65203;
constexpr uint32_t kExpPointHelp = 65300;
constexpr uint32_t kExpPointPick = 65301;
constexpr uint32_t kExpPageTitle = 65302;
constexpr uint32_t kExpPageAddress = 65303;
constexpr uint32_t kExpListHelp = 65400;
constexpr uint32_t kExpFinishHelp = 65500;
constexpr uint32_t kExpOpenHelp = 65600;
constexpr uint32_t kExpOpenButton = 65601;
constexpr uint32_t kExpSourceQuestion = 65700;
constexpr uint32_t kExpSourcePoint = 65701;
constexpr uint32_t kExpSourceOpen = 65702;
constexpr uint32_t kExpSimpleHelp = 65800;
constexpr uint32_t kExpSimpleUser = 65801;
constexpr uint32_t kExpSimplePassword = 65802;
constexpr uint32_t kExpSimpleShow = 65803;

// --- 148..155 record wizard pages ------------------------------------------
constexpr uint32_t kRecNameHelpGenerated = 54800;  // 148
constexpr uint32_t kRecUserHelp = 54900;           // 149
constexpr uint32_t kRecUseUserName = 54901;
constexpr uint32_t kRecNoUserName = 54902;
constexpr uint32_t kRecUserName = 54903;
constexpr uint32_t kRecTabAfterUser = 54904;
constexpr uint32_t kRecOptionsHelp = 55000;  // 150
constexpr uint32_t kRecTabAfterPassword = 55001;
constexpr uint32_t kRecEnterAtEnd = 55002;
constexpr uint32_t kRecGenerate = 55003;
constexpr uint32_t kRecTypePassword = 55004;
constexpr uint32_t kRecGeneratorHelp = 55100;  // 151
constexpr uint32_t kRecTargetHelp = 55200;     // 152
constexpr uint32_t kRecTargetNow = 55201;
constexpr uint32_t kRecTargetLater = 55202;
constexpr uint32_t kRecIdentHelp = 55300;  // 153
constexpr uint32_t kRecIdentProgram = 55301;
constexpr uint32_t kRecIdentTitle = 55302;
constexpr uint32_t kRecIdentInput = 55303;
constexpr uint32_t kRecIdentAutoLogin = 55304;
constexpr uint32_t kRecIdentConfirm = 55305;
constexpr uint32_t kRecPickHelp = 55400;  // 154
constexpr uint32_t kRecPickButton = 55401;
constexpr uint32_t kRecNameHelpTyped = 55500;  // 155 (and 148's fields)
constexpr uint32_t kRecEntryName = 55501;
constexpr uint32_t kRecPassword = 55502;
constexpr uint32_t kRecShowPassword = 55503;

// --- 156 application login properties ----------------------------------------
constexpr uint32_t kAppLoginCaption = 55600;
constexpr uint32_t kAppLoginName = 55601;
constexpr uint32_t kAppLoginUseUserName = 55602;
constexpr uint32_t kAppLoginUserName = 55603;
constexpr uint32_t kAppLoginPassword = 55604;
constexpr uint32_t kAppLoginGenerate = 55605;
constexpr uint32_t kAppLoginSequenceGroup = 55606;
constexpr uint32_t kAppLoginTabAfterUser = 55607;
constexpr uint32_t kAppLoginTabAfterPassword = 55608;
constexpr uint32_t kAppLoginEnterAtEnd = 55609;
constexpr uint32_t kAppLoginSequenceEditor = 55610;
constexpr uint32_t kAppLoginTargetGroup = 55611;
constexpr uint32_t kAppLoginMatchBy = 55612;
// The match choice, one line per choice (match flags 0, 0x0001, 0x0003, 0x0007).
constexpr uint32_t kAppLoginMatchChoices = 55613;
constexpr uint32_t kAppLoginPickWindow = 55614;
constexpr uint32_t kAppLoginAutoLogin = 55615;
constexpr uint32_t kAppLoginAskFirst = 55616;
constexpr uint32_t kAppLoginProtect = 55617;
constexpr uint32_t kAppLoginFullPath = 55618;
// Beside the full-path option: what matching by file name alone lets through.
constexpr uint32_t kAppLoginFullPathNote = 55619;

// --- 157 window picker -------------------------------------------------------
constexpr uint32_t kPickerHelp = 55700;
constexpr uint32_t kPickerButton = 55701;
constexpr uint32_t kPickerCancel = 55702;

// --- 159 change password -----------------------------------------------------
constexpr uint32_t kChangePwdCaption = 55900;
constexpr uint32_t kChangePwdPassword = 55901;
constexpr uint32_t kChangePwdGenerate = 55902;
constexpr uint32_t kChangePwdShow = 55903;

// --- 160 key sequence editor and its item dialogs ----------------------------
constexpr uint32_t kSeqEditorCaption = 56000;
constexpr uint32_t kSeqEditorUserName = 56001;
constexpr uint32_t kSeqEditorPassword = 56002;
constexpr uint32_t kSeqEditorTab = 56003;
constexpr uint32_t kSeqEditorEnter = 56004;
constexpr uint32_t kSeqEditorKey = 56005;
constexpr uint32_t kSeqEditorText = 56006;
constexpr uint32_t kSeqEditorPause = 56007;
constexpr uint32_t kSeqEditorChange = 56008;
constexpr uint32_t kSeqEditorRemove = 56009;
constexpr uint32_t kSeqEditorMoveUp = 56010;
constexpr uint32_t kSeqEditorMoveDown = 56011;
// Modifier names: check boxes of the key item, and "Ctrl+" in the item list.
constexpr uint32_t kKeyItemCtrl = 56020;
constexpr uint32_t kKeyItemAlt = 56021;
constexpr uint32_t kKeyItemShift = 56022;
constexpr uint32_t kKeyItemForceKey = 56023;
constexpr uint32_t kKeyItemForceKeyMark = 56024;  // before a forced key in the item list
constexpr uint32_t kKeyItemCaption = 56025;
constexpr uint32_t kKeyItemKeyName = 56026;
constexpr uint32_t kTextItemCaption = 56030;
constexpr uint32_t kTextItemText = 56031;

// --- 162 key capture ----------------------------------------------------------
constexpr uint32_t kCaptureCaption = 56200;
constexpr uint32_t kCaptureHelp = 56201;

// --- 168 password prompt -----------------------------------------------------
constexpr uint32_t kPasswordPromptLabel = 56800;

// --- 169 new password --------------------------------------------------------
constexpr uint32_t kNewPwdKeepCurrent = 56900;
constexpr uint32_t kNewPwdPassword = 56901;
constexpr uint32_t kNewPwdConfirm = 56902;

// --- 174 password generator, 175 its progress window -------------------------
constexpr uint32_t kGenCaption = 57400;
constexpr uint32_t kGenClassesGroup = 57401;
constexpr uint32_t kGenDigits = 57402;
constexpr uint32_t kGenLetters = 57403;
constexpr uint32_t kGenUpperCase = 57404;
constexpr uint32_t kGenLowerCase = 57405;
constexpr uint32_t kGenBothCases = 57406;
constexpr uint32_t kGenSymbols = 57407;
constexpr uint32_t kGenSymbolText = 57408;  // accessible name of the symbol field
constexpr uint32_t kGenLength = 57409;
constexpr uint32_t kGenMethod = 57410;
constexpr uint32_t kGenStrengthLabel = 57411;
constexpr uint32_t kGenStrengthBits = 57412;  // %s whole bits
constexpr uint32_t kGenProgressCaption = 57500;

// --- 211 destroy confirmation ------------------------------------------------
constexpr uint32_t kDestroyQuestion = 61100;

// --- 242 settings: keyboard page ---------------------------------------------
constexpr uint32_t kSetKeyTab = 64200;
constexpr uint32_t kSetKeyListGroup = 64201;
constexpr uint32_t kSetKeyListKey = 64202;
constexpr uint32_t kSetKeyNone = 64203;  // first item of the key and key-set lists
constexpr uint32_t kSetKeyCapture = 64204;
constexpr uint32_t kSetKeySlotsGroup = 64205;
constexpr uint32_t kSetKeySlotKeys = 64206;
constexpr uint32_t kSetKeyTypingGroup = 64207;
constexpr uint32_t kSetKeySpeed = 64208;
constexpr uint32_t kSetKeySlow = 64209;
constexpr uint32_t kSetKeyFast = 64210;
constexpr uint32_t kSetKeyCheckField = 64211;  // SendAlwChkPwdField 1
constexpr uint32_t kSetKeyNoCheck = 64212;     // SendAlwChkPwdField 0

// --- 243 settings: general page ----------------------------------------------
constexpr uint32_t kSetGenTab = 64300;
constexpr uint32_t kSetGenStartGroup = 64301;
constexpr uint32_t kSetGenAutostart = 64302;
constexpr uint32_t kSetGenOpenAtStart = 64303;
constexpr uint32_t kSetGenAutoSave = 64304;
constexpr uint32_t kSetGenSafetyGroup = 64305;
constexpr uint32_t kSetGenCloseInactive = 64306;
constexpr uint32_t kSetGenMinutes = 64307;
constexpr uint32_t kSetGenCloseOnLock = 64308;
constexpr uint32_t kSetGenClipboard = 64309;
constexpr uint32_t kSetGenFilesGroup = 64310;
constexpr uint32_t kSetGenDefaultDatabase = 64311;
constexpr uint32_t kSetGenBrowse = 64312;
constexpr uint32_t kSetGenBrowseDatabase = 64313;  // accessible name of the browse button
constexpr uint32_t kSetGenDevice = 64314;
constexpr uint32_t kSetGenDeviceFile = 64315;
constexpr uint32_t kSetGenDeviceCard = 64316;
constexpr uint32_t kSetGenDeviceNote = 64317;
constexpr uint32_t kSetGenWebGroup = 64318;
constexpr uint32_t kSetGenBrowser = 64319;
constexpr uint32_t kSetGenBrowseBrowser = 64320;  // accessible name of the choose button
constexpr uint32_t kSetGenChooseBrowserTitle = 64321;
constexpr uint32_t kSetGenWebTimeout = 64322;
constexpr uint32_t kSetGenSupportLog = 64323;
constexpr uint32_t kSetGenSaveFormat = 64324;  // the format new databases are saved in
constexpr uint32_t kSetGenFormatHardened = 64325;
constexpr uint32_t kSetGenFormatClassic = 64326;

// --- 262 note ----------------------------------------------------------------
constexpr uint32_t kNoteCaption = 66200;
constexpr uint32_t kNoteTitle = 66201;
constexpr uint32_t kNoteText = 66202;

// --- 264 search --------------------------------------------------------------
constexpr uint32_t kSearchCaption = 66400;
constexpr uint32_t kSearchText = 66401;
constexpr uint32_t kSearchNames = 66402;
constexpr uint32_t kSearchComments = 66403;
constexpr uint32_t kSearchUserNames = 66404;
constexpr uint32_t kSearchPaths = 66405;
constexpr uint32_t kSearchPasswords = 66406;
constexpr uint32_t kSearchAppLogins = 66407;
constexpr uint32_t kSearchWebLogins = 66408;
constexpr uint32_t kSearchNotes = 66409;
constexpr uint32_t kSearchMatchCase = 66410;
constexpr uint32_t kSearchCurrentFirst = 66411;
constexpr uint32_t kSearchAllLists = 66412;

// --- 267 login list ----------------------------------------------------------
constexpr uint32_t kLoginListPickWindow = 66700;
constexpr uint32_t kLoginListSendGroup = 66701;
constexpr uint32_t kLoginListSendBoth = 66702;
constexpr uint32_t kLoginListSendPassword = 66703;
constexpr uint32_t kLoginListSendUserName = 66704;

}  // namespace qk::ids
