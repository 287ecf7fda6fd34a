#pragma once
// The window-system services the target recognition and the keystroke sender
// use. The X11 backend lives in platform/x11; the core never calls Xlib.

#include <cstdint>
#include <string>

namespace qk {

// A native window handle (an X11 window id fits in 32 bits); 0 means none.
using WindowHandle = uint32_t;

// Longest window title the identity texts keep, in bytes (never cutting a
// UTF-8 sequence).
inline constexpr std::size_t kMaxTitleBytes = 511;

// What names an input control inside its window: a number and a class text.
// id is -1 for a window that no longer exists.
struct ControlIdentity {
    int32_t id = -1;
    std::string className;
};

class IWindowSystem {
public:
    virtual ~IWindowSystem() = default;

    virtual bool IsWindow(WindowHandle w) const = 0;
    // 0 when w has no parent below the desktop.
    virtual WindowHandle Parent(WindowHandle w) const = 0;
    // The application's outermost window that holds w (w itself for a top level).
    virtual WindowHandle TopLevelWindow(WindowHandle w) const = 0;
    // The window the window manager manages for w, whose caption is w's title.
    virtual WindowHandle FrameWindow(WindowHandle w) const = 0;
    // At most kMaxTitleBytes; empty when w is not a window.
    virtual std::string Title(WindowHandle w) const = 0;
    virtual std::string ClassName(WindowHandle w) const = 0;
    virtual ControlIdentity Control(WindowHandle w) const = 0;
    virtual WindowHandle ForegroundWindow() const = 0;
    virtual bool SetForegroundWindow(WindowHandle w) = 0;
    // The window that holds the keyboard focus (0 when none).
    virtual WindowHandle FocusWindow() const = 0;
    virtual WindowHandle WindowFromPoint(int x, int y) const = 0;
    // 0 when unknown.
    virtual uint32_t ProcessId(WindowHandle w) const = 0;
    // Executable of the process owning w, network mounts by their source; "" when unknown.
    virtual std::string ProgramPath(WindowHandle w) const = 0;
    // True when what w says about its owner contradicts what the window
    // system knows (a claimed process id that is not the real one): such a
    // window is no login target at all.
    virtual bool OwnerContradicted(WindowHandle) const { return false; }
    // Desktop panels and docks (task bars), which never become login targets.
    virtual bool IsPanelOrDock(WindowHandle w) const = 0;
};

}  // namespace qk
