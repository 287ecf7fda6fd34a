#pragma once
// The handled windows list of the automatic login: a window, or a page in a
// browser window, is logged into automatically only once. Pairs whose window
// no longer exists are dropped whenever the list is walked.
//
// X servers hand a closed client's window ids to the next client, so a login
// window that closes and opens again often gets the same id: a pair whose
// window now belongs to another process counts as closed too.

#include <string>
#include <vector>

#include "common/text_compare.h"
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
    struct Entry {
        WindowHandle window = 0;
        uint32_t process = 0;  // owner when recorded; 0 when unknown
        std::string text;
    };
    Entry MakeEntry(WindowHandle w, const std::string& text) const;

    std::vector<Entry> m_entries;
};

}  // namespace qk
