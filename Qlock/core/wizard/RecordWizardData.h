#pragma once
// What the record wizard collects for an application login, its page order,
// its checks, and the load from and store into an entry. The pages only move
// these fields between their controls and this record.

#include <cstdint>
#include <optional>
#include <string>

#include "common/secure_buffer.h"

namespace qk {
class CPwdAppItem;
}  // namespace qk

namespace qk::wizard {

enum RecordStep : int {
    kStepUserName = 0,
    kStepOptions = 1,
    kStepGenerator = 2,
    kStepNameGenerated = 3,
    kStepNameTyped = 4,
    kStepDefineTarget = 5,
    kStepIdentification = 6,
    kStepTargetWindow = 7,
    kNoStep = -1,
};

struct CRecordWizardData {
    std::optional<std::string> userName;
    bool tabAfterUser = false;
    bool tabAfterPassword = false;
    bool enterAtEnd = true;
    bool generatePassword = true;
    uint32_t genLength = 8;
    bool genDigits = true, genUpper = true, genLower = true;
    std::optional<std::string> genSymbols;
    std::optional<SecureBuffer> passwordText;
    std::optional<std::string> entryName;
    bool defineTarget = false;
    uint16_t matchFlags = 0;
    bool option1 = false, option2 = true;
    std::optional<std::string> programPath, windowTitle, inputPath;
    uint32_t folderId = 0;
    uint32_t entryId = 0;
};

// The step after `step`, kNoStep when the wizard ends there.
int RecordNextStep(int step, const CRecordWizardData& data);
// Dialog template of the step's page (149, 150, 151, 148, 155, 152, 153, 154).
uint32_t RecordStepTemplate(int step);
// Side pictures (large, small) of the step.
struct SidePictures {
    uint32_t large, small;
};
SidePictures RecordStepPictures(int step);

// The generator page's checks: 1200 for a length outside 4..128, 3429 for no
// class, else 0; the class request of the collected settings.
uint32_t CheckGeneratorSettings(const CRecordWizardData& data, bool methodChosen);
uint32_t GeneratorClasses(const CRecordWizardData& data);
// Finish on the target page: 1250 when a chosen property has no text, else 0.
uint32_t CheckTargetTexts(const CRecordWizardData& data);

void LoadRecordWizard(CRecordWizardData& data, const CPwdAppItem& entry);
// Writes the collected data into the entry (name, options, user name, password,
// the key sequence built from the options, target); the picked program is kept
// as its file name, since the entry compares file names.
void StoreRecordWizard(const CRecordWizardData& data, CPwdAppItem& entry);

}  // namespace qk::wizard
