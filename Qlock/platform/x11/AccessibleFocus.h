#pragma once
// The focused input control of an application, read from the accessibility
// bus (AT-SPI 2), for the input path of a window and the password-field check.
//
// Input path format (documented in docs/window-identity.md):
//   with accessibility:    "%04x" index of the focused object in its parent,
//                          "/", the role path from the window's frame down to
//                          it, roles joined by ">" (e.g. "filler>text"),
//                          "/", the WM_CLASS class of the top-level window;
//   without accessibility: "0000/<WM_CLASS class of the window>/<WM_CLASS class
//                          of the top-level window>".
//
// The questions go to other programs, which may be busy, hung or slow: they
// run on a worker thread over a private connection to the accessibility bus,
// and the caller waits at most kAnswerLimit. No answer in time is "the
// application exposes none" (nullopt), as for a program without accessibility.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qk {

struct FocusedAccessible {
    int32_t indexInParent = 0;
    std::string rolePath;
    std::string roleName;  // the focused object's own role, e.g. "password text"
};

class CAccessibleFocus {
public:
    static constexpr std::chrono::milliseconds kAnswerLimit{500};

    CAccessibleFocus();
    ~CAccessibleFocus();
    CAccessibleFocus(const CAccessibleFocus&) = delete;
    CAccessibleFocus& operator=(const CAccessibleFocus&) = delete;

    // False when there is no session bus to find the accessibility bus on.
    bool IsAvailable() const { return m_worker != nullptr; }
    // The focused object inside the window (of process pid, titled title) of
    // an application on the bus; nullopt when the application exposes none
    // or does not answer within `limit`.
    std::optional<FocusedAccessible> FocusedObject(uint32_t pid, const std::string& title,
                                                   std::chrono::milliseconds limit = kAnswerLimit) const;

    class Worker;

private:
    std::shared_ptr<Worker> m_worker;
};

}  // namespace qk
