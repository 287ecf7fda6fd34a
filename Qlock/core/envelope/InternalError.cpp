#include "envelope/InternalError.h"

#include <string>

#include "common/my_exception.h"
#include "common/resource_strings.h"
#include "common/result_codes.h"
#include "envelope/StorageIds.h"
#include "rsc/string_ids.h"

namespace qk::storage {

namespace {

// The message text takes "%s" (module) and "%d" (location); they are filled in
// by plain substitution, so a changed resource text can never misuse printf.
std::string FormatInternalError(std::string text, int location) {
    if (size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, kInternalErrorModule);
    if (size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(location));
    return text;
}

}  // namespace

void RaiseInternalError(IStorageUi& ui, int location) {
    ui.ShowMessage(ids::kMsgInternalError, MessageIcon::kStop,
                   FormatInternalError(LoadString(ids::kMsgInternalError), location));
    throw CMyException(kInternalErrorReported);
}

}  // namespace qk::storage
