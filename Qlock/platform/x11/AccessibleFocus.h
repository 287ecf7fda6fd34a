#pragma once
// The focused input control of an application, read from the accessibility
// bus (AT-SPI 2), for the input path of a window.
//
// Input path format (documented in docs/window-identity.md):
//   with accessibility:    "%04x" index of the focused object in its parent,
//                          "/", the role path from the window's frame down to
//                          it, roles joined by ">" (e.g. "filler>text"),
//                          "/", the WM_CLASS class of the top-level window;
//   without accessibility: "0000/<WM_CLASS class of the window>/<WM_CLASS class
//                          of the top-level window>".

#include <cstdint>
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
    CAccessibleFocus();
    bool IsAvailable() const { return m_available; }
    // The focused object inside the window (of process pid, titled title) of
    // an application on the bus; nullopt when the application exposes none.
    std::optional<FocusedAccessible> FocusedObject(uint32_t pid, const std::string& title) const;

private:
    bool m_available = false;
};

}  // namespace qk
