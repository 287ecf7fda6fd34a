/*
 * Shows an internal error to the user and then throws, so callers need no return path after it.
 */
#include "envelope/InternalError.h"

#include <string>

#include "common/fill_arguments.h"
#include "common/error_result.h"
#include "common/resource_strings.h"
#include "common/result_codes.h"
#include "envelope/StorageIds.h"
#include "rsc/string_ids.h"

namespace qk::storage {

namespace {

// The message text takes the module ("%s"), then the location ("%d").
std::string FormatInternalError(const std::string& text, int location) {
    return FillArguments(text, {kInternalErrorModule, std::to_string(location)});
}

}  // namespace

void RaiseInternalError(IStorageUi& ui, int location) {
    ui.ShowMessage(ids::kMsgInternalError, MessageIcon::kStop,
                   FormatInternalError(LoadString(ids::kMsgInternalError), location));
    // Thrown only after the message has been shown; the code tells handlers further up that the
    // user has already been informed.
    throw Error(kInternalErrorReported);
}

}  // namespace qk::storage
