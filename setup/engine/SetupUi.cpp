/*
 * Builds the internal error text from decimal arguments; a status, even 0, selects the string
 * whose third placeholder prints it in hexadecimal.
 */
#include "SetupUi.h"

#include "SetupStrings.h"

namespace qk::setup {

QString InternalReportText(int module, int line, std::optional<uint32_t> status) {
    QStringList args{QString::number(module), QString::number(line)};
    if (!status) return FormatString(text::kInternalError, args);
    args << QString::number(*status);
    return FormatString(text::kInternalErrorStatus, args);
}

}  // namespace qk::setup
