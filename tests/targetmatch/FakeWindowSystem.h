/*
 * Answers window queries from a map that the tests fill and edit directly, so a window opens,
 * closes or changes owner by a plain assignment or erase. Lookups go through one find step, and an
 * unknown handle yields zero, empty or false instead of an error. Foreground and focus are plain
 * values that the tests can set.
 */
#pragma once
// A window system of plain records, for core tests of the matching rules.

#include <map>
#include <string>

#include "targets/WindowSystem.h"

// Tests fill this by position, so the order of the fields matters. The process id comes last and
// can be left out, which makes it 0.
struct FakeWindow {
    qk::WindowHandle parent = 0;
    std::string title;
    std::string className;
    int32_t controlId = 0;
    std::string controlClass;
    std::string program;
    bool panel = false;
    uint32_t pid = 0;
};

class CFakeWindowSystem : public qk::IWindowSystem {
public:
    std::map<qk::WindowHandle, FakeWindow> windows;
    qk::WindowHandle foreground = 0;
    qk::WindowHandle focus = 0;

    // The pointer refers into the map and is valid until that entry is erased.
    const FakeWindow* Find(qk::WindowHandle w) const {
        auto it = windows.find(w);
        return it == windows.end() ? nullptr : &it->second;
    }
    bool IsWindow(qk::WindowHandle w) const override { return Find(w) != nullptr; }
    qk::WindowHandle Parent(qk::WindowHandle w) const override { return Find(w) ? Find(w)->parent : 0; }
    // Climbs until a parent of 0. With 101 under 100 and 100 under 0, the result for 101 is 100.
    // The parent links must not form a loop, or the climb would not end.
    qk::WindowHandle TopLevelWindow(qk::WindowHandle w) const override {
        if (!Find(w)) return 0;
        while (Parent(w) != 0) w = Parent(w);
        return w;
    }
    qk::WindowHandle FrameWindow(qk::WindowHandle w) const override { return TopLevelWindow(w); }
    std::string Title(qk::WindowHandle w) const override { return Find(w) ? Find(w)->title : ""; }
    std::string ClassName(qk::WindowHandle w) const override { return Find(w) ? Find(w)->className : ""; }
    qk::ControlIdentity Control(qk::WindowHandle w) const override {
        if (!Find(w)) return {};
        return {Find(w)->controlId, Find(w)->controlClass};
    }
    qk::WindowHandle ForegroundWindow() const override { return foreground; }
    // The handle is stored even if it is unknown; the return value alone tells the difference.
    bool SetForegroundWindow(qk::WindowHandle w) override {
        foreground = w;
        return IsWindow(w);
    }
    qk::WindowHandle FocusWindow() const override { return focus; }
    qk::WindowHandle WindowFromPoint(int, int) const override { return 0; }
    uint32_t ProcessId(qk::WindowHandle w) const override { return Find(w) ? Find(w)->pid : 0; }
    std::string ProgramPath(qk::WindowHandle w) const override { return Find(w) ? Find(w)->program : ""; }
    bool IsPanelOrDock(qk::WindowHandle w) const override { return Find(w) && Find(w)->panel; }
};
