#pragma once
// Texts of the resource library as the widgets need them.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace qk::ui {

// String `id` as a QString (the table holds UTF-8).
QString Text(uint32_t id);
// String `id` with its places (%s, %u) filled in order (see FillArguments).
QString FormatText(uint32_t id, const QString& argument);
QString FormatCounts(uint32_t id, unsigned a, unsigned b, unsigned c);
// The lines of string `id` (column headers and the like).
QStringList TextLines(uint32_t id);
// The application title: the document template string up to its first line feed.
QString AppTitle();

}  // namespace qk::ui
