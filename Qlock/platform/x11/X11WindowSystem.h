#pragma once
// The window-system services over Xlib (EWMH and ICCCM properties).
//
// Top-level and frame windows: a window manager reparents every application
// window into a frame of its own, so the parent chain ends in the manager's
// frame, not in the application. Here the top-level window is the outermost
// window that carries WM_STATE (the client window the manager manages), and
// the frame window the innermost one; windows outside any managed client
// (override-redirect menus, a bare child of the root) are their own. A
// dialog's parent is its owner (WM_TRANSIENT_FOR), so the program's own
// dialogs have the program's main window as their top-level window.

#include <memory>

#include "targets/WindowSystem.h"
#include "x11/XHandles.h"

namespace qk {

class CWindowPathLibrary;
class CAccessibleFocus;

class CX11WindowSystem final : public IWindowSystem {
public:
    // Opens its own connection to $DISPLAY; IsConnected() tells whether it worked.
    // The window-path library (borrowed, may be null) answers ProgramPath.
    explicit CX11WindowSystem(const CWindowPathLibrary* windowPaths);
    ~CX11WindowSystem() override;

    bool IsConnected() const { return m_display != nullptr; }
    Display* NativeDisplay() const { return m_display.get(); }

    bool IsWindow(WindowHandle w) const override;
    WindowHandle Parent(WindowHandle w) const override;
    WindowHandle TopLevelWindow(WindowHandle w) const override;
    WindowHandle FrameWindow(WindowHandle w) const override;
    std::string Title(WindowHandle w) const override;
    std::string ClassName(WindowHandle w) const override;
    ControlIdentity Control(WindowHandle w) const override;
    WindowHandle ForegroundWindow() const override;
    bool SetForegroundWindow(WindowHandle w) override;
    WindowHandle FocusWindow() const override;
    WindowHandle WindowFromPoint(int x, int y) const override;
    uint32_t ProcessId(WindowHandle w) const override;
    std::string ProgramPath(WindowHandle w) const override;
    bool OwnerContradicted(WindowHandle w) const override;
    bool IsPanelOrDock(WindowHandle w) const override;

private:
    bool HasWmState(Window w) const;
    Window ManagedClientInside(Window w, int depth) const;

    x11::DisplayPtr m_display;
    Window m_root = None;
    const CWindowPathLibrary* m_windowPaths;
    std::unique_ptr<CAccessibleFocus> m_accessible;
};

}  // namespace qk
