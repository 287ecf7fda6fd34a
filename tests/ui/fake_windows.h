/*
 * Answers window queries from a map the test fills in, together with two handles it sets for the
 * pointer and the foreground. A handle counts as a window only while it is a key of the map, so
 * erasing it makes IsWindow false from then on. Queries on an unknown handle give zero or empty
 * values, apart from FrameWindow, which hands back what it was given.
 */
#pragma once
// A window system with a few made-up windows, for commands that only ask
// whether the last target window still exists and what lies under a point.

#include <map>
#include <string>

#include "targets/WindowSystem.h"

namespace qk::test {

class FakeWindows final : public IWindowSystem {
public:
    struct Info {
        std::string title;
        std::string program;
        uint32_t pid = 1;
    };
    std::map<WindowHandle, Info> windows;
    WindowHandle underPointer = 0;
    WindowHandle foreground = 0;

    bool IsWindow(WindowHandle w) const override { return windows.count(w) != 0; }
    WindowHandle Parent(WindowHandle) const override { return 0; }
    WindowHandle TopLevelWindow(WindowHandle w) const override { return IsWindow(w) ? w : 0; }
    WindowHandle FrameWindow(WindowHandle w) const override { return w; }
    std::string Title(WindowHandle w) const override { return IsWindow(w) ? windows.at(w).title : ""; }
    std::string ClassName(WindowHandle w) const override { return IsWindow(w) ? "FakeClass" : ""; }
    ControlIdentity Control(WindowHandle w) const override {
        return IsWindow(w) ? ControlIdentity{7, "Edit"} : ControlIdentity{};
    }
    WindowHandle ForegroundWindow() const override { return foreground; }
    bool SetForegroundWindow(WindowHandle w) override {
        // The handle is stored even if the map doesn't have it; only the result tells the two
        // cases apart.
        foreground = w;
        return IsWindow(w);
    }
    WindowHandle FocusWindow() const override { return foreground; }
    // The coordinates are ignored, so tests may release the mouse at any point.
    WindowHandle WindowFromPoint(int, int) const override { return underPointer; }
    uint32_t ProcessId(WindowHandle w) const override { return IsWindow(w) ? windows.at(w).pid : 0; }
    std::string ProgramPath(WindowHandle w) const override { return IsWindow(w) ? windows.at(w).program : ""; }
    bool IsPanelOrDock(WindowHandle) const override { return false; }
};

}  // namespace qk::test
