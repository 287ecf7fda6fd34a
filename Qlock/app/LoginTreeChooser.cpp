/*
 * Runs the login tree dialog and passes on only the chosen id, so its callers need not know the
 * dialog's own answer type.
 */
#include "app/LoginTreeChooser.h"

#include <QString>

#include "dialogs/LoginChoiceDialogs.h"
#include "rsc/dialog_ids.h"

namespace qk::app {

std::optional<uint32_t> CLoginTreeChooser::Choose(QWidget* parent, uint32_t kind, uint32_t preselected) const {
    const auto choice = ui::RunLoginTreeDialog(parent, m_lock, kind, preselected, QString(), dlg::kLoginTree);
    return choice ? std::optional<uint32_t>(choice->id) : std::nullopt;
}

}  // namespace qk::app
