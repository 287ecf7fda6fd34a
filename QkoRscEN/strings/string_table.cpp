/*
 * Holds the English texts in one constant array and finds them by binary search on their number.
 * The search relies on strictly ascending numbers, so a compile-time check walks the array and
 * stops the build when a row is misplaced or repeated. FindString does the lookup, the provider
 * class routes interface calls to it, and AllStrings exposes the same array for walking through
 * it. Nothing here is copied or allocated per request: callers receive pointers into constant data
 * that nobody may free.
 */
#include "rsc/string_table.h"

#include <algorithm>
#include <iterator>

#include "rsc/dialog_text_ids.h"
#include "rsc/string_ids.h"

namespace qk::rsc {

namespace {

using namespace qk::ids;

// Sorted by id (checked below). Database files are recognised only by a build
// whose kDatabaseFileHeader (and, for old files, kOldFormatHeader and
// kOldFormatInnerHeader) are these exact texts: never change them.
constexpr StringEntry kStrings[] = {
    {kDocTemplate,
     "Quillock\nQuillock Database\nQuillock Database\nQuillock Database Files (*.pwd)\n.pwd\n"
     "Quillock.Document\nQuillock Database"},
    {kTrayTooltip, "Quillock password manager"},
    {kOldFormatInnerHeader, "Quillock Password Records 1.0"},
    {kOldFormatHeader, "Quillock Password Database 1.0"},
    {kDatabaseFileHeader, "Quillock Password Database 2.0"},
    {kHardenedFileHeader, "Quillock Password Database 3.0"},
    {kRecordWizardCaption, "New Application Login"},
    {kMsgLengthOutOfRange, "The password length must be between 4 and 128 characters."},
    {kTargetSummaryTitle, "Target window:"},
    {kTargetSummaryProgram, "Program: "},
    {kTargetSummaryNotUsed, "(not used)"},
    {kTargetSummaryWindowTitle, "Window title: "},
    {kTargetSummaryInputPath, "Input path: "},
    {kMsgNotPasswordField,
     "The keyboard focus does not seem to be in a password field.\nType the password anyway?"},
    {kMsgWrongTargetWindow,
     "The window in front is not the target window of this login.\nNothing was typed."},
    {kMsgTargetMismatchContinue,
     "The window in front does not match the target window of this login.\nType the login "
     "anyway?"},
    {kMsgTypingStopped,
     "The target window closed or lost the keyboard focus while the login was typed. Typing "
     "stopped; the rest was not typed anywhere."},
    {kMsgTargetPropertyMissing,
     "A window property chosen to recognise the target has no text.\nPick the target window "
     "again or choose fewer properties."},
    {kMsgNotDatabaseFile, "The file cannot be opened, or it is not a Quillock database file."},
    {kMsgSavePasswordCancelled, "The database was not saved: no master password was given."},
    {kMsgWrongPasswordOrDamaged, "Wrong master password, or the database file is damaged."},
    {kMsgLoadFailed, "The database file could not be loaded."},
    {kMsgSaveFailed, "The database file could not be saved."},
    {kMsgFileNameEmpty, "Please enter a file name."},
    {kMsgSaveChanges, "The database has been changed.\nSave the changes?"},
    {kMsgProtectPassword,
     "A protected password can no longer be shown, copied or changed, and the protection "
     "cannot be removed.\nProtect this password?"},
    {kMsgOpenPasswordCancelled, "The database was not opened: no master password was given."},
    {kMsgEntryProtected, "The password of this entry is protected; the entry cannot be edited."},
    {kMsgFileDamaged, "The database file is damaged or was changed; it was not opened."},
    {kMsgOthersCanChangeFile,
     "Other users of this computer can change the database file %s (it is writable by its group or by "
     "everyone, or it belongs to another user). Whoever can change it can replace your logins. The next "
     "save takes the write permission of others away."},
    {kMsgRestoreRecovery,
     "The program was ended while this database had unsaved changes; they were kept in a recovery copy.\n"
     "Restore them now? (No deletes the copy.)"},
    {kMsgConvertToHardened,
     "This database uses the older, weaker key protection. Save it with the stronger one from now on?"},
    {kReasonUserNameEmpty, "A user name is required while the user name option is on."},
    {kReasonNameEmpty, "The name is empty."},
    {kMsgEntryNotSaved, "The login cannot be stored:\n"},
    {kMsgUnknownKeyName, "Unknown key name. Please choose a key from the list."},
    {kMsgPasswordTooShort, "The new password must have at least 4 characters."},
    {kMsgPasswordTooLong, "The new password may have at most 32 characters."},
    {kMsgPasswordsDiffer, "The new password and its confirmation differ."},
    {kMsgNameEmpty, "Please enter a name."},
    {kMsgNoListOnTab, "This tab has no list to add entries to."},
    {kTrayChooseLogin, "Choose login..."},
    {kKeyItemPause, "Pause"},
    {kFilterDatabaseFiles, "Quillock databases (*.pwd)"},
    {kFilterAllFiles, "All files (*.*)"},
    {kTitleOpenDatabase, "Open Database"},
    {kTitleChooseDefaultDatabase, "Choose the Default Database"},
    {kTitleSaveDatabaseAs, "Save Database As"},
    {kStorageMenuFile, "Storage: &File"},
    {kStorageMenuCard, "Storage: Smart &Card"},
    {kDestroyOverwriteAA, "Overwriting the file with 0xAA..."},
    {kDestroyOverwrite55, "Overwriting the file with 0x55..."},
    {kDestroyOverwrite00, "Overwriting the file with zeros..."},
    {kDestroyClosing, "Closing the file..."},
    {kDestroyDeleting, "Deleting the file..."},
    {kDestroyDone, "The database file has been destroyed."},
    {kDestroyStarting, "Destroying the database file..."},
    {kMsgDestroyFailed, "The database file could not be destroyed completely."},
    {kMakerHomeAddress, "https://www.tarnwick.example/"},
    {kProductAddress, "https://www.tarnwick.example/quillock/"},
    {kMakerContactAddress, "https://www.tarnwick.example/contact/"},
    {kSupportAddress, "https://www.tarnwick.example/quillock/support/"},
    {kStartupError, "Quillock could not start."},
    {kSettingsCaption, "Settings"},
    {kInactivityMinutesInvalid, "The number of minutes must be between 1 and 120."},
    {kTabAppLogins, "Applications"},
    {kTabWebLogins, "Web"},
    {kTabNotes, "Notes"},
    {kTabRecent, "Recent"},
    {kMsgInternalError, "Internal error in module %s at location %d."},
    {kPaneCounts, "Entries: %u of %u, file size: %u bytes"},
    {kPaneClipboard, "On clipboard"},
    {kNoRecentEntries, "(no recent logins)"},
    {kMsgNameNotUnique, "Another entry of this folder already has this name."},
    {kColumnsAppDetailed, "Name\nMarked\nUser name\nComment\nKey sequence"},
    {kColumnsAppSimple, "Name"},
    {kColumnsWebDetailed, "Name\nMarked\nAddress\nComment"},
    {kColumnsWebSimple, "Name"},
    {kColumnsNoteDetailed, "Name\nMarked"},
    {kColumnsNoteSimple, "Name"},
    {kColumnsRecentDetailed, "Name\nLast used"},
    {kColumnsRecentSimple, "Name"},
    {kWebModeStrict, "Title, address and every field in order"},
    {kWebModeComplete, "Title, address and every field"},
    {kWebModeTitleAddress, "Title and address"},
    {kWebModePositional, "By position, on any page"},
    {kSubmitNone, "(do not submit)"},
    {kMsgNoBrowserWindow, "No browser window could be opened on this address."},
    {kMsgPageUnreadable, "The page could not be read."},
    {kMsgPageReadFailed, "The page could not be read completely."},
    {kMsgPageMismatch, "The page in the browser is not the page of this login."},
    {kMsgNoBrowserForLogin, "No browser window is available for this login."},
    {kElemTypeText, "Text"},
    {kElemTypePassword, "Password"},
    {kElemTypeCheckBox, "Check box"},
    {kElemTypeRadio, "Radio buttons"},
    {kElemTypeButton, "Button"},
    {kElemTypeSelect, "List"},
    {kElemTypeImage, "Image button"},
    {kUnnamedDatabase, "Untitled"},
    {kMsgConvertOldFormat,
     "This file is in the old database format.\nConvert it to the current format?"},
    {kEmptyFolderName, "Folder"},
    {kNewFolderName, "New Folder"},
    {kTitleChooseLogin, "Choose a Login"},
    {kMsgQuickSlotTaken, "The quick slot %s is held by another entry.\nGive it to this entry?"},
    {kMsgDeleteFolder, "The folder \"%s\" is not empty.\nDelete it with all its entries?"},
    {kMsgNotFound, "Nothing found."},
    {kSubmitEnter, "(press Enter)"},
    {kMsgNoMethodOrClass, "Please choose a method and at least one kind of character."},
    {kGenMethodSimple, "Simple"},
    {kGenMethodCast, "Time-based (CAST)"},
    {kGenMethodAes, "Time-based (AES)"},
    {kMsgNothingToCopy, "There is nothing to copy."},
    // Dialog texts (rsc/dialog_text_ids.h).
    {kOpenDialogOpenByDefault, "Open this file by &default"},
    {kDragImageRowCount, "%u rows"},
    {kWebEntryCaption, "Web Login Properties"},
    {kWebEntryName, "&Name:"},
    {kWebEntryComment, "&Comment:"},
    {kWebEntryAddress, "Page &address:"},
    {kWebEntryTitle, "Page &title:"},
    {kWebEntryElements, "Form &elements (tick those to fill; F2 edits a value):"},
    {kWebEntryShowValues, "&Show values"},
    {kWebEntryGenerate, "&Generate"},
    {kWebEntryRefresh, "&Refresh from the browser"},
    {kWebEntrySubmit, "Su&bmit with:"},
    {kWebEntryWebMode, "&Web mode:"},
    {kWebEntryAutoFill, "Fill &automatically when the browser shows the page"},
    {kWebEntryAskLogin, "As&k which login to fill before filling"},
    {kWebEntryColumns, "Used:\nName:\nType:\nValue:"},
    {kAppLoginCaption, "Application Login Properties"},
    {kAppLoginName, "&Name:"},
    {kAppLoginUseUserName, "&Use a user name"},
    {kAppLoginUserName, "User na&me:"},
    {kAppLoginPassword, "&Password:"},
    {kAppLoginGenerate, "&Generate..."},
    {kAppLoginSequenceGroup, "Key sequence"},
    {kAppLoginTabAfterUser, "&Tab after the user name"},
    {kAppLoginTabAfterPassword, "Tab after the pass&word"},
    {kAppLoginEnterAtEnd, "&Enter at the end"},
    {kAppLoginSequenceEditor, "&Key sequence..."},
    {kAppLoginTargetGroup, "Target window"},
    {kAppLoginMatchBy, "&Recognise by:"},
    {kAppLoginMatchChoices,
     "Any window\nProgram path\nProgram path and window title\nProgram path, window title and input path"},
    {kAppLoginPickWindow, "P&ick the window..."},
    {kAppLoginAutoLogin, "Log in &automatically when the window appears"},
    {kAppLoginAskFirst, "As&k before typing"},
    {kAppLoginProtect, "Pr&otect the password"},
    {kAppLoginFullPath, "Compare the &full program path"},
    {kAppLoginFullPathNote, "Unchecked, any program of the same file name matches, wherever it lies."},
    {kPickerHelp, "Press the picker, move the pointer onto the target window\nand release the button there."},
    {kPickerButton, "\u2316  Pick"},
    {kPickerCancel, "Cancel"},
    {kChangePwdCaption, "Change Password"},
    {kChangePwdPassword, "&Password:"},
    {kChangePwdGenerate, "&Generate..."},
    {kChangePwdShow, "&Show the password"},
    {kSeqEditorCaption, "Key Sequence"},
    {kSeqEditorUserName, "&User name"},
    {kSeqEditorPassword, "&Password"},
    {kSeqEditorTab, "&Tab"},
    {kSeqEditorEnter, "&Enter"},
    {kSeqEditorKey, "&Key..."},
    {kSeqEditorText, "Te&xt..."},
    {kSeqEditorPause, "P&ause..."},
    {kSeqEditorChange, "&Change..."},
    {kSeqEditorRemove, "&Remove"},
    {kSeqEditorMoveUp, "Move u&p"},
    {kSeqEditorMoveDown, "Move do&wn"},
    {kKeyItemCtrl, "Ctrl"},
    {kKeyItemAlt, "Alt"},
    {kKeyItemShift, "Shift"},
    {kKeyItemForceKey, "Press as a key, never type as a character"},
    {kKeyItemForceKeyMark, "[Key]"},
    {kKeyItemCaption, "Key"},
    {kKeyItemKeyName, "&Key:"},
    {kTextItemCaption, "Text"},
    {kTextItemText, "&Text:"},
    {kPasswordPromptLabel, "Master password of the database:"},
    {kNewPwdKeepCurrent, "&Keep the current password"},
    {kNewPwdPassword, "&New password:"},
    {kNewPwdConfirm, "&Confirmation:"},
    {kGenCaption, "Password Generator"},
    {kGenClassesGroup, "Characters"},
    {kGenDigits, "&Digits"},
    {kGenLetters, "&Letters"},
    {kGenUpperCase, "&Upper case"},
    {kGenLowerCase, "Lo&wer case"},
    {kGenBothCases, "&Both"},
    {kGenSymbols, "&Symbols:"},
    {kGenSymbolText, "Symbol characters"},
    {kGenLength, "Len&gth:"},
    {kGenMethod, "&Method:"},
    {kGenStrengthLabel, "Strength:"},
    {kGenStrengthBits, "about %s bits"},
    {kGenProgressCaption, "Generating the Password"},
    {kDestroyQuestion,
     "The database file will be overwritten and deleted. It cannot be restored.\nDestroy the file?"},
    {kNoteCaption, "Note"},
    {kNoteTitle, "&Title:"},
    {kNoteText, "Te&xt:"},
    {kSearchCaption, "Find"},
    {kSearchText, "&Find:"},
    {kSearchNames, "&Names"},
    {kSearchComments, "&Comments"},
    {kSearchUserNames, "&User names"},
    {kSearchPaths, "Program paths and page &addresses"},
    {kSearchPasswords, "&Passwords"},
    {kSearchAppLogins, "Application &logins"},
    {kSearchWebLogins, "&Web logins"},
    {kSearchNotes, "N&otes"},
    {kSearchMatchCase, "Match c&ase"},
    {kSearchCurrentFirst, "Find in this &list first"},
    {kSearchAllLists, "Find in all li&sts"},
    {kLoginListPickWindow, "&Pick the target window"},
    {kLoginListSendGroup, "Send"},
    {kLoginListSendBoth, "User name and password"},
    {kLoginListSendPassword, "Password only"},
    {kLoginListSendUserName, "User name only"},
};

// Compares each row with the one before it. Because "smaller than" carries over from row to row,
// strictly rising neighbours are enough to prove the order of the entire table, so a single pass
// suffices. It is constexpr, and so is the array, because the assertion below needs the answer
// while compiling; a table filled at run time could not be checked this way.
constexpr bool IsSortedUnique() {
    // Starts at 1 since the body reads row i - 1; starting at 0 would wrap the unsigned index
    // around and read outside the array.
    for (std::size_t i = 1; i < std::size(kStrings); ++i) {
        // The test is >= rather than > so that equal numbers fail too. The first rows, 128, 200
        // and 1005, pass as 128 < 200 and 200 < 1005; a second row numbered 200 would give 200 >=
        // 200 and return false.
        if (kStrings[i - 1].id >= kStrings[i].id) return false;
    }
    return true;
}
// Makes a wrong order a build error instead of a lookup that quietly misses texts. A new row
// therefore belongs at the place its number dictates, not beside related texts: 1280 has to stand
// between 1279 and 1281. The dialog texts come after 32864, so their numbers must all be larger
// than that. Two names for one number share one row, as kAppTitle and kDocTemplate do with 128;
// adding a row for the other name would fail here.
static_assert(IsSortedUnique(), "the string table must be sorted by id, without duplicates");

// Adapter for code that takes its texts through IResourceStrings. It keeps no state of its own, so
// one instance can serve every caller, and its answers are those of the exported lookup, which
// uses the same FindString.
class Linked final : public IResourceStrings {
public:
    // FindString is defined further down but already declared by the included header. An unknown
    // number gives nullptr here as well, so users of the interface must be ready for it.
    const char* Find(uint32_t id) const override { return FindString(id); }
};

}  // namespace

// Returns the text exactly as stored: printf conversions are not filled in and line feeds are not
// split. Number 3015, for instance, comes back with its three %u still in place, and the caller
// has to supply matching arguments. When rewording a text, keep the kind and order of its
// conversions and the number of its lines, as callers receive them raw. The data is constant, so
// lookups may run on several threads at once without locking.
const char* FindString(uint32_t id) {
    // Finds the first row whose number is not below id, halving the range at each step. The
    // comparison takes the row first and the number second, the order in which lower_bound calls
    // it. It gives a meaningful result only on sorted rows, which the assertion above guarantees.
    auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                               [](const StringEntry& e, uint32_t v) { return e.id < v; });
    // lower_bound also stops at a row when there is no exact match, so the number must be compared
    // again. Looking for 1007 lands on its own row and returns that text; looking for 1008 lands
    // on 1009, the numbers differ, and the result is nullptr. A number above the last row yields
    // the end position, which must be tested first because it may not be dereferenced.
    return (it != std::end(kStrings) && it->id == id) ? it->text : nullptr;
}

// The array converts to a span that knows its length, so a row added to the table is included
// without further changes. The span refers to the array itself, which exists for as long as this
// code stays loaded, so keeping the span does not leave it dangling before then.
std::span<const StringEntry> AllStrings() { return kStrings; }

const IResourceStrings& LinkedStrings() {
    // Created on the first call, and by one thread only even if several arrive together, as the
    // language guarantees for local statics. Being static is what makes returning a reference
    // valid after the function ends; callers share this one object and must not delete it.
    static const Linked linked;
    return linked;
}

}  // namespace qk::rsc
