#pragma once
// The real pointer under the test's X server, moved and clicked with XTest
// (kept apart from Qt's headers, which Xlib's macros break).

#include <cstdint>

namespace qk::test {

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

ScreenPoint WindowCentre(uint32_t window);
void MovePointer(ScreenPoint at);
void ClickPointer();

}  // namespace qk::test
