#pragma once
// The three identity texts of a live window and the check whether a window
// is the stored target of a login.

#include <cstdint>
#include <span>
#include <string>

#include "targets/WindowSystem.h"

namespace qk {

// Entry flag: compare the program path in full, not just its file name.
inline constexpr uint32_t kEntryFullProgramPath = 0x0020;

// The control identifier, and its text "%04x" (lower-case, four or more digits).
struct ControlIdTextResult {
    int32_t id = -1;
    std::string text;
};
ControlIdTextResult ControlIdText(const IWindowSystem& ws, WindowHandle w);

// Executable of the process owning w's top-level window; "" when w is gone.
std::string WindowProgramPath(const IWindowSystem& ws, WindowHandle w);
// Caption of w's frame window, at most kMaxTitleBytes.
std::string WindowTitle(const IWindowSystem& ws, WindowHandle w);
// "<control id>/<control class>/<top-level class>"; "" when w is gone.
std::string WindowInputPath(const IWindowSystem& ws, WindowHandle w);

// Match flags 0 accept any window; a vanished window, or one that lies about
// its owner, never matches.
bool WindowMatchesTarget(const IWindowSystem& ws, WindowHandle w, uint16_t matchFlags,
                         std::span<const uint8_t> storedBlock, uint32_t entryFlags);

}  // namespace qk
