#include "docui/ResourceText.h"

#include <cstdio>
#include <string>
#include <vector>

#include "common/resource_strings.h"
#include "rsc/string_ids.h"

namespace qk::ui {

QString Text(uint32_t id) { return QString::fromStdString(qk::LoadString(id)); }

QString FormatText(uint32_t id, const QString& argument)
{
    std::string format = qk::LoadString(id);
    std::string arg = argument.toStdString();
    int n = std::snprintf(nullptr, 0, format.c_str(), arg.c_str());
    if (n < 0)
        return QString::fromStdString(format);
    std::vector<char> out(size_t(n) + 1);
    std::snprintf(out.data(), out.size(), format.c_str(), arg.c_str());
    return QString::fromUtf8(out.data());
}

QString FormatCounts(uint32_t id, unsigned a, unsigned b, unsigned c)
{
    std::string format = qk::LoadString(id);
    int n = std::snprintf(nullptr, 0, format.c_str(), a, b, c);
    if (n < 0)
        return QString::fromStdString(format);
    std::vector<char> out(size_t(n) + 1);
    std::snprintf(out.data(), out.size(), format.c_str(), a, b, c);
    return QString::fromUtf8(out.data());
}

QStringList TextLines(uint32_t id) { return Text(id).split(QLatin1Char('\n')); }

QString AppTitle() { return Text(qk::ids::kAppTitle).section(QLatin1Char('\n'), 0, 0); }

}  // namespace qk::ui
