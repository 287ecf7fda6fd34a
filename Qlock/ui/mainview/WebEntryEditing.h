#pragma once
// The web login's dialogs as the view opens them: the property dialog on a
// copy of the entry, and the generator the dialogs and wizards call.

#include <cstdint>
#include <functional>
#include <optional>

#include "common/secure_buffer.h"

namespace qk {
class CPwdWebItem;
class CDbLock;
class COptions;
}  // namespace qk

namespace qk::ui {

class CQlkView;

// The generator dialog over whichever modal window is in front; nullopt on Cancel.
std::function<std::optional<SecureBuffer>()> GeneratorDialogFor(CQlkView& view, COptions& options);

// Runs the web entry property dialog on `copy`; true on OK (the copy then holds the results).
bool RunWebEntryDialog(CQlkView& view, CPwdWebItem& copy, uint32_t folderId, uint32_t ignoreId);

}  // namespace qk::ui
