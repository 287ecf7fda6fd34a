/*
 * Opens the web login's property dialog on a copy of an entry and supplies the password generator
 * callback that dialogs and wizards share. Values go from the copy into a data record, through the
 * dialog, and back only after OK, so Cancel leaves the copy as it was. The lock is taken just for
 * each name check and is not held while the dialog is open; storing the copy is left to the
 * caller.
 */
#include "mainview/WebEntryEditing.h"

#include <QApplication>

#include "WebEntryDialog.h"
#include "database/DbLock.h"
#include "database/PwdDatabase.h"
#include "database/PwdWebItem.h"
#include "generator/GeneratorDialog.h"
#include "mainview/QlkView.h"
#include "options/Options.h"

namespace qk::ui {

// The returned function holds both arguments by reference, so the view and the options must
// outlive it.
std::function<std::optional<SecureBuffer>()> GeneratorDialogFor(CQlkView& view, COptions& options) {
    // Over the dialog or wizard that asks, which is the modal window at that moment.
    return [&options, &view]() -> std::optional<SecureBuffer> {
        QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : view.window();
        SecureBuffer password;
        if (!RunGeneratorDialog(parent, options, password)) return std::nullopt;
        return password;
    };
}

bool RunWebEntryDialog(CQlkView& view, CPwdWebItem& copy, uint32_t folderId, uint32_t ignoreId) {
    const ViewContext& c = view.Context();
    ie::ui::CWebEntryData data;
    data.name = copy.Name();
    data.comment = copy.Comment();
    data.webMode = copy.WebMode();
    data.autoFill = copy.HasFlag(kEntryAutoLogin);
    data.secondOption = copy.HasFlag(kEntryUserOption);
    // Cloned so that changes made in the dialog cannot reach the copy's own page before OK.
    data.page = copy.Page() ? copy.Page()->Clone() : nullptr;
    ie::ui::CWebEntryEnv env;
    env.automation = c.browser;
    CDbLock* lock = c.lock;
    // The lock pointer and both ids are captured by value. `ignoreId` excludes the edited entry,
    // so keeping its present name is accepted.
    env.nameUnique = [lock, folderId, ignoreId](const std::string& name) {
        CDbAccess access(*lock);
        return !access || access->IsEntryNameUnique(folderId, name, ignoreId);
    };
    COptions* options = c.options;
    if (options) {
        env.generate = GeneratorDialogFor(view, *options);
        env.pageAttempts = int(options->WebPageTout);
    }
    ie::ui::CWebEntryDialog dialog(data, env, view.window());
    if (dialog.exec() != QDialog::Accepted) return false;
    copy.SetName(data.name);
    copy.SetComment(data.comment);
    copy.SetWebMode(uint16_t(data.webMode));
    copy.SetFlag(kEntryAutoLogin, data.autoFill);
    copy.SetFlag(kEntryUserOption, data.secondOption);
    // Ownership moves to the copy, and data.page is spent afterwards.
    copy.SetPage(std::move(data.page));
    return true;
}

}  // namespace qk::ui
