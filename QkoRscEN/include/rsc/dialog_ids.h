#pragma once
// Dialog templates, dialog bars and wizard pages of the resource library, and
// the control identifiers inside them that code refers to.

#include <cstdint>

namespace qk::dlg {

// --- Application shell -------------------------------------------------------
constexpr uint32_t kAbout = 100;  // also the splash screen
constexpr uint32_t kAboutMaker = 217;
constexpr uint32_t kPasswordToClipboard = 269;
constexpr uint32_t kSearchBar = 268;   // dialog bar at the top
constexpr uint32_t kKindBarApp = 260;  // dialog bars per entry kind
constexpr uint32_t kKindBarWeb = 146;
constexpr uint32_t kKindBarNote = 263;
constexpr uint32_t kKindBarOther = 261;
constexpr uint32_t kLoginTree = 171;  // login tree (frame and sender)

// --- Database files ----------------------------------------------------------
constexpr uint32_t kPasswordPrompt = 168;
constexpr uint32_t kNewPassword = 169;
constexpr uint32_t kDestroyProgress = 208;
constexpr uint32_t kDestroyConfirm = 211;

// --- Record wizard pages (steps 0..7) ----------------------------------------
constexpr uint32_t kRecWizUserName = 149;
constexpr uint32_t kRecWizOptions = 150;
constexpr uint32_t kRecWizGenerator = 151;
constexpr uint32_t kRecWizNameGenerated = 148;
constexpr uint32_t kRecWizNameTyped = 155;
constexpr uint32_t kRecWizDefineTarget = 152;
constexpr uint32_t kRecWizIdentification = 153;
constexpr uint32_t kRecWizTargetWindow = 154;
constexpr uint32_t kPickFloatingWindow = 170;

// --- Capture wizard pages (the template number is the page code) -------------
constexpr uint32_t kExpWizStart = 252;
constexpr uint32_t kExpWizPointAtWindow = 253;
constexpr uint32_t kExpWizElementList = 254;
constexpr uint32_t kExpWizFinish = 255;
constexpr uint32_t kExpWizOpenAddress = 256;
constexpr uint32_t kExpWizSource = 257;
constexpr uint32_t kExpWizSimple = 258;
constexpr uint32_t kWebEntryProperties = 102;

// --- Settings, generator, key sequences --------------------------------------
constexpr uint32_t kSettingsKeyboard = 242;
constexpr uint32_t kSettingsGeneral = 243;
constexpr uint32_t kGenerator = 174;
constexpr uint32_t kGeneratorProgress = 175;
constexpr uint32_t kKeySequenceEditor = 160;
constexpr uint32_t kKeyCapture = 162;

// --- Main view commands ------------------------------------------------------
constexpr uint32_t kAppLoginProperties = 156;
constexpr uint32_t kWindowPicker = 157;
constexpr uint32_t kChangePassword = 159;
constexpr uint32_t kNoteProperties = 262;
constexpr uint32_t kSearch = 264;
constexpr uint32_t kLoginTreeChoose = 265;
constexpr uint32_t kLoginTreeChangePassword = 266;
constexpr uint32_t kLoginList = 267;

}  // namespace qk::dlg

namespace qk::ctl {

constexpr uint32_t kSidePicture = 1002;  // wizard pages' side picture
constexpr uint32_t kUserName = 1003;
constexpr uint32_t kName = 1004;
constexpr uint32_t kOpenByDefault = 1007;        // check box added to the open dialog
constexpr uint32_t kKeepCurrentPassword = 1007;  // check box of dialog 169
constexpr uint32_t kListPlaceholder = 1008;
constexpr uint32_t kNewPasswordEdit = 1062;
constexpr uint32_t kConfirmPasswordEdit = 1063;
constexpr uint32_t kOpenAddressButton = 1113;
constexpr uint32_t kSourceRadio = 1112;
constexpr uint32_t kPageTitle = 1115;
constexpr uint32_t kPageAddress = 1116;
constexpr uint32_t kShowValues = 1117;  // show values / show password
constexpr uint32_t kPickButton = 1118;
constexpr uint32_t kComment = 1119;
constexpr uint32_t kSecondOption = 1120;
constexpr uint32_t kWebModeList = 1121;
constexpr uint32_t kSubmitChoiceList = 1122;
constexpr uint32_t kAutomaticFill = 1123;
constexpr uint32_t kStartRadio = 1125;
constexpr uint32_t kPassword = 1127;
constexpr uint32_t kGenerateSimple = 1136;
constexpr uint32_t kRefreshButton = 1141;
constexpr uint32_t kSearchBox = 1146;
constexpr uint32_t kGenerateButton = 1148;
constexpr uint32_t kFillVariant1Box = 1151;  // dialog bar check box
constexpr uint32_t kElementList = 4097;

}  // namespace qk::ctl
