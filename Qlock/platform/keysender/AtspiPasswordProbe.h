#pragma once
// Is the keyboard focus in a password field? Asked of the accessibility bus:
// the focused object of the window's application has role "password text".
// An application without accessibility, or a window the bus does not know,
// gives "cannot tell".

#include "sender/SenderServices.h"
#include "x11/AccessibleFocus.h"

namespace qk::keysender {

inline constexpr char kPasswordRole[] = "password text";

class CAtspiPasswordProbe final : public sender::IPasswordFieldProbe {
public:
    // Both borrowed.
    CAtspiPasswordProbe(const IWindowSystem& windows, const CAccessibleFocus& accessible)
        : m_windows(windows), m_accessible(accessible) {}
    sender::FieldKind Probe(WindowHandle focus) override;

private:
    const IWindowSystem& m_windows;
    const CAccessibleFocus& m_accessible;
};

}  // namespace qk::keysender
