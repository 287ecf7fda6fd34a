/*
 * Keeps at most one pair of window and text per window and prunes the list before each lookup or
 * change. Record overwrites the text of a window already listed, while AddApplication leaves such
 * a pair untouched, so a recorded page address survives it.
 */
#include "targets/HandledWindows.h"

#include <algorithm>

namespace qk {

CHandledWindows::Entry CHandledWindows::MakeEntry(WindowHandle w, const std::string& text) const {
    return {w, m_windows.ProcessId(w), text};
}

void CHandledWindows::DropClosedWindows() {
    std::erase_if(m_entries, [this](const Entry& e) {
        // An owner recorded as 0 was unknown and cannot be compared, so such a pair stays as long
        // as its window id exists.
        return !m_windows.IsWindow(e.window) || (e.process != 0 && m_windows.ProcessId(e.window) != e.process);
    });
}

bool CHandledWindows::Contains(WindowHandle w) {
    DropClosedWindows();
    return std::any_of(m_entries.begin(), m_entries.end(), [w](const Entry& e) { return e.window == w; });
}

bool CHandledWindows::ContainsPage(WindowHandle w, const std::string& address) {
    DropClosedWindows();
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.window == w && EqualsNoCase(e.text, address); });
}

void CHandledWindows::Record(WindowHandle w, const std::string& text) {
    DropClosedWindows();
    for (Entry& entry : m_entries) {
        if (entry.window == w) {
            entry.text = text;
            return;
        }
    }
    m_entries.push_back(MakeEntry(w, text));
}

void CHandledWindows::AddApplication(WindowHandle w) {
    if (!Contains(w)) m_entries.push_back(MakeEntry(w, std::string()));
}

}  // namespace qk
