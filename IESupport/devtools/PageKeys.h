#pragma once
// Keys pressed on a page through the DevTools protocol rather than as X key
// events: the page gets the keyboard focus from the protocol (brought to the
// front, focus emulated, so it counts as focused whatever window the window
// manager has in front), and the keys go to it and nowhere else. X keys sent
// to a browser window the program has just opened land in its address bar.

#include <vector>

#include "DevToolsAutomation.h"

namespace qk::ie {

enum class PageKey { kTab, kEnter };

// Presses the keys in turn on the page shown in `window` (a window of our
// browser). False when the window shows no page of ours or the browser
// refused: nothing, or not all, was pressed.
bool PressPageKeys(DevToolsAutomation& automation, WndHandle window, const std::vector<PageKey>& keys);

}  // namespace qk::ie
