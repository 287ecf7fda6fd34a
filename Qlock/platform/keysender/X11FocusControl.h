#pragma once
// Keyboard focus for the key engine: asks the window manager to activate the
// window's frame when it is not active, gives the window the input focus and
// waits (briefly) until the server reports it, so no key goes elsewhere.

#include "sender/SenderServices.h"
#include "x11/XHandles.h"

namespace qk::keysender {

class CX11FocusControl final : public sender::IFocusControl {
public:
    // `windows` is borrowed; the control opens its own connection.
    explicit CX11FocusControl(IWindowSystem& windows);
    void SetFocus(WindowHandle w) override;

private:
    bool FocusIsIn(WindowHandle w) const;

    IWindowSystem& m_windows;
    x11::DisplayPtr m_display;
};

}  // namespace qk::keysender
