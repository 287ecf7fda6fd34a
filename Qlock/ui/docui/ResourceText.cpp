/*
 * Turns strings of the resource table into QString, as whole texts, with arguments filled in, or
 * cut at line feeds.
 */
#include "docui/ResourceText.h"

#include <string>

#include "common/fill_arguments.h"
#include "common/resource_strings.h"
#include "rsc/string_ids.h"

namespace qk::ui {

QString Text(uint32_t id) { return QString::fromStdString(qk::LoadString(id)); }

QString FormatText(uint32_t id, const QString& argument) {
    const std::string text = argument.toStdString();
    return QString::fromStdString(qk::FillArguments(qk::LoadString(id), {text}));
}

QString FormatCounts(uint32_t id, unsigned a, unsigned b, unsigned c) {
    // Plain decimal digits without a locale's group separators: 12345 gives "12345".
    const std::string first = std::to_string(a), second = std::to_string(b), third = std::to_string(c);
    return QString::fromStdString(qk::FillArguments(qk::LoadString(id), {first, second, third}));
}

// An empty string yields one empty line, not an empty list, and empty lines in between are kept.
QStringList TextLines(uint32_t id) { return Text(id).split(QLatin1Char('\n')); }

// Section 0 is what stands before the first line feed, or the whole string if it has none.
QString AppTitle() { return Text(qk::ids::kAppTitle).section(QLatin1Char('\n'), 0, 0); }

}  // namespace qk::ui
