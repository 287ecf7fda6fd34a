#include "targets/HandledWindows.h"

#include <algorithm>

namespace qk {

bool EqualsNoCase(const std::string& a, const std::string& b)
{
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : char(c); };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

void CHandledWindows::DropClosedWindows()
{
    std::erase_if(m_entries, [this](const auto& entry) { return !m_windows.IsWindow(entry.first); });
}

bool CHandledWindows::Contains(WindowHandle w)
{
    DropClosedWindows();
    return std::any_of(m_entries.begin(), m_entries.end(), [w](const auto& e) { return e.first == w; });
}

bool CHandledWindows::ContainsPage(WindowHandle w, const std::string& address)
{
    DropClosedWindows();
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const auto& e) { return e.first == w && EqualsNoCase(e.second, address); });
}

void CHandledWindows::Record(WindowHandle w, const std::string& text)
{
    DropClosedWindows();
    for (auto& entry : m_entries) {
        if (entry.first == w) {
            entry.second = text;
            return;
        }
    }
    m_entries.emplace_back(w, text);
}

void CHandledWindows::AddApplication(WindowHandle w)
{
    if (!Contains(w))
        m_entries.emplace_back(w, std::string());
}

}  // namespace qk
