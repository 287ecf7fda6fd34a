#include "mainview/WebEntryEditing.h"

#include "WebEntryDialog.h"
#include "database/DbLock.h"
#include "database/PwdDatabase.h"
#include "database/PwdWebItem.h"
#include "generator/PasswordGenerator.h"
#include "mainview/QlkView.h"
#include "options/Options.h"

namespace qk::ui {

std::optional<SecureBuffer> GenerateWithSettings(const COptions& options) {
    const ::PwgPars& p = options.PwgPars;
    uint32_t classes = 0;
    if (p.useDigits) classes |= kClassDigits;
    if (p.useSymbols) classes |= kClassSymbols;
    if (p.useLetters && p.letterCase != ::PwgPars::kLowerOnly) classes |= kClassUpper;
    if (p.useLetters && p.letterCase != ::PwgPars::kUpperOnly) classes |= kClassLower;
    if (!classes) classes = kClassDigits | kClassUpper | kClassLower;
    const int length = p.pwLength >= 4 && p.pwLength <= 128 ? p.pwLength : 8;
    const int method = p.methodIndex >= 0 && p.methodIndex <= 2 ? p.methodIndex + 1 : int(kMethodSimple);
    SecureBuffer password = GeneratePassword(length, classes, method, p.SymbolText());
    if (password.empty()) return std::nullopt;
    return password;
}

bool RunWebEntryDialog(CQlkView& view, CPwdWebItem& copy, uint32_t folderId, uint32_t ignoreId) {
    const ViewContext& c = view.Context();
    ie::ui::CWebEntryData data;
    data.name = copy.Name();
    data.comment = copy.Comment();
    data.webMode = copy.WebMode();
    data.autoFill = copy.HasFlag(kEntryAutoLogin);
    data.secondOption = copy.HasFlag(kEntryUserOption);
    data.page = copy.Page() ? copy.Page()->Clone() : nullptr;
    ie::ui::CWebEntryEnv env;
    CDbLock* lock = c.lock;
    env.nameUnique = [lock, folderId, ignoreId](const std::string& name) {
        CDbAccess access(*lock);
        return !access || access->IsEntryNameUnique(folderId, name, ignoreId);
    };
    COptions* options = c.options;
    if (options) {
        env.generate = [options] { return GenerateWithSettings(*options); };
        env.pageAttempts = int(options->WebPageTout);
    }
    ie::ui::CWebEntryDialog dialog(data, env, view.window());
    if (dialog.exec() != QDialog::Accepted) return false;
    copy.SetName(data.name);
    copy.SetComment(data.comment);
    copy.SetWebMode(uint16_t(data.webMode));
    copy.SetFlag(kEntryAutoLogin, data.autoFill);
    copy.SetFlag(kEntryUserOption, data.secondOption);
    copy.SetPage(std::move(data.page));
    return true;
}

}  // namespace qk::ui
