#pragma once
// A sign, in builds with the tests only, that a focus report has been handled:
// the main window carries the property _QK_FOCUS_HANDLED (the reported window
// and its managed top-level window), so a test that brings a window to the
// front waits for the program to have seen it instead of a fixed time. A build
// to ship sets nothing.

#include <cstdint>

namespace qk {
class IWindowSystem;
}

namespace qk::app {

// `windows` finds the reported window's top-level window (asked only in a build with the tests).
void SignFocusHandled(uint32_t mainWindow, uint32_t window, const IWindowSystem* windows);

}  // namespace qk::app
