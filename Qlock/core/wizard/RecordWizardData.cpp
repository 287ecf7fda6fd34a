/*
 * Holds the logic of the record wizard apart from its pages: which step follows, which template
 * and pictures a step shows, whether the collected values are acceptable, and how they travel to
 * and from an application entry. Loading fills the record from an entry, the pages change it, the
 * checks return a message id or 0, and storing writes it back. The key sequence is not kept in the
 * record: loading parses it into options and storing builds it anew from them.
 */
#include "wizard/RecordWizardData.h"

#include "database/EntryKinds.h"
#include "database/PwdAppItem.h"
#include "generator/PasswordClasses.h"
#include "keyseq/StandardSequence.h"
#include "targets/TargetBlock.h"

namespace qk::wizard {

namespace {

constexpr uint32_t kMsgLengthOutOfRange = 1200;
constexpr uint32_t kMsgNoMethodOrClass = 3429;
constexpr uint32_t kMsgTargetPropertyMissing = 1250;

constexpr uint16_t kProgram = CPwdAppItem::kMatchProgramPath;
constexpr uint16_t kTitle = CPwdAppItem::kMatchWindowTitle;
constexpr uint16_t kInput = CPwdAppItem::kMatchInputPath;

// An empty stored text becomes "not given", which the store step treats differently from a text
// for the entry name.
std::optional<std::string> Text(const std::string& s) {
    if (s.empty()) return std::nullopt;
    return s;
}

bool Missing(const std::optional<std::string>& text) { return !text || text->empty(); }

}  // namespace

// The path forks after the options page, into the generator and its name page or straight to the
// page for a typed password, and joins again at the target question. Without a target the wizard
// ends there.
int RecordNextStep(int step, const CRecordWizardData& data) {
    switch (step) {
    case kStepUserName:
        return kStepOptions;
    case kStepOptions:
        return data.generatePassword ? kStepGenerator : kStepNameTyped;
    case kStepGenerator:
        return kStepNameGenerated;
    case kStepNameGenerated:
    case kStepNameTyped:
        return kStepDefineTarget;
    case kStepDefineTarget:
        return data.defineTarget ? kStepIdentification : kNoStep;
    case kStepIdentification:
        return kStepTargetWindow;
    default:
        return kNoStep;
    }
}

uint32_t RecordStepTemplate(int step) {
    // Indexed by step number, so the order must follow RecordStep: step 3 gives 148 and step 4
    // gives 155. A step outside 0..7, such as kNoStep, gives 0.
    static constexpr uint32_t kTemplates[] = {149, 150, 151, 148, 155, 152, 153, 154};
    return step >= 0 && step < 8 ? kTemplates[step] : 0;
}

SidePictures RecordStepPictures(int step) {
    if (step == kStepUserName) return {181, 221};
    if (step == kStepTargetWindow) return {183, 222};
    return {182, 220};
}

uint32_t GeneratorClasses(const CRecordWizardData& data) {
    uint32_t classes = 0;
    if (data.genDigits) classes |= kClassDigits;
    // Symbols count as a class only when there are symbols to draw from. With the three other
    // boxes off and an empty symbol text the result is 0, which the settings check rejects.
    if (data.genSymbols && !data.genSymbols->empty()) classes |= kClassSymbols;
    if (data.genUpper) classes |= kClassUpper;
    if (data.genLower) classes |= kClassLower;
    return classes;
}

uint32_t CheckGeneratorSettings(const CRecordWizardData& data, bool methodChosen) {
    // Both ends are allowed: 4 and 128 pass, 3 and 129 do not. The length is reported first when
    // several settings are wrong.
    if (data.genLength < 4 || data.genLength > 128) return kMsgLengthOutOfRange;
    if (!methodChosen || GeneratorClasses(data) == 0) return kMsgNoMethodOrClass;
    return 0;
}

uint32_t CheckTargetTexts(const CRecordWizardData& data) {
    // Only properties whose flag is set need a text, so with no flags at all the check passes.
    if ((data.matchFlags & kProgram) && Missing(data.programPath)) return kMsgTargetPropertyMissing;
    if ((data.matchFlags & kTitle) && Missing(data.windowTitle)) return kMsgTargetPropertyMissing;
    if ((data.matchFlags & kInput) && Missing(data.inputPath)) return kMsgTargetPropertyMissing;
    return 0;
}

void LoadRecordWizard(CRecordWizardData& data, const CPwdAppItem& entry) {
    data.option1 = entry.HasFlag(kEntryAutoLogin);
    data.option2 = entry.HasFlag(kEntryUserOption);
    // A pair-form entry is loaded as having no target, which also turns defineTarget off on the
    // next line.
    data.matchFlags = entry.IsPairForm() ? 0 : entry.MatchFlags();
    data.defineTarget = data.matchFlags != 0;
    const keyseq::ParsedStandardSequence parsed = keyseq::ParseStandardSequence(entry.KeySequence());
    data.tabAfterUser = parsed.options.tabAfterUser;
    data.tabAfterPassword = parsed.options.tabAfterPassword;
    data.enterAtEnd = parsed.options.enterAtEnd;
    data.programPath = Text(entry.ProgramPath());
    data.windowTitle = Text(entry.WindowTitle());
    data.inputPath = Text(entry.InputPath());
    data.userName = Text(entry.UserName());
    data.entryName = Text(entry.Name());
    data.passwordText = entry.PasswordValue();
}

void StoreRecordWizard(const CRecordWizardData& data, CPwdAppItem& entry) {
    if (data.entryName) entry.SetName(*data.entryName);
    entry.SetFlags(uint16_t((data.option1 ? kEntryAutoLogin : 0) | (data.option2 ? kEntryUserOption : 0)));
    // "No user name" clears a stored one, or the sequence would still type it.
    entry.SetUserName(data.userName.value_or(""));
    // Without a password text the entry keeps the password it has.
    if (data.passwordText) entry.SetPassword(*data.passwordText, false);
    keyseq::StandardSequenceOptions options;
    // The options are read back from the entry, so this must come after the user name and password
    // are set. A password that was kept, not collected, then still gets its place in the sequence.
    options.hasUserName = !entry.UserName().empty();
    options.tabAfterUser = data.tabAfterUser;
    options.hasPassword = !entry.PasswordValue().empty();
    options.tabAfterPassword = data.tabAfterPassword;
    options.enterAtEnd = data.enterAtEnd;
    entry.SetKeySequence(keyseq::WriteStandardSequence(options));
    entry.SetMatchFlags(data.matchFlags);
    // A property whose flag is off is stored as an empty text, even if the record still holds one
    // from an earlier choice.
    entry.SetProgramPath((data.matchFlags & kProgram) && data.programPath ? ProgramFileName(*data.programPath) : "");
    entry.SetWindowTitle((data.matchFlags & kTitle) && data.windowTitle ? *data.windowTitle : "");
    entry.SetInputPath((data.matchFlags & kInput) && data.inputPath ? *data.inputPath : "");
}

}  // namespace qk::wizard
