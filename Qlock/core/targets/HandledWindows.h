#pragma once
// The handled windows list of the automatic login: a window, or a page in a
// browser window, is logged into automatically only once. Pairs whose window
// no longer exists are dropped whenever the list is walked.

#include <string>
#include <utility>
#include <vector>

#include "targets/WindowSystem.h"

namespace qk {

class CHandledWindows {
public:
    explicit CHandledWindows(const IWindowSystem& windows) : m_windows(windows) {}

    bool Contains(WindowHandle w);
    // The window is there with this page address (compared without regard to case).
    bool ContainsPage(WindowHandle w, const std::string& address);
    // Adds (w, text); an existing pair for w takes the new text.
    void Record(WindowHandle w, const std::string& text);
    // Adds (w, "") unless w is there already.
    void AddApplication(WindowHandle w);
    std::size_t Size() const { return m_entries.size(); }

private:
    void DropClosedWindows();

    const IWindowSystem& m_windows;
    std::vector<std::pair<WindowHandle, std::string>> m_entries;
};

// Byte texts equal without regard to ASCII case.
bool EqualsNoCase(const std::string& a, const std::string& b);

}  // namespace qk
