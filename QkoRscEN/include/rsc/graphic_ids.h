#pragma once
// Menus, icons, bitmaps and cursors of the resource library, and the kinds
// under which QkoRscResourcePath finds them.

#include <cstdint>

namespace qk::rsc {

// Resource kinds; a kind's files live under ":/rsc/<folder>/<id>.<ext>".
enum class ResourceKind : uint32_t {
    kMenu = 1,
    kIcon = 2,
    kBitmap = 3,
    kCursor = 4,
};

}  // namespace qk::rsc

namespace qk::menu {
constexpr uint32_t kMain = 128;       // main menu of the document template
constexpr uint32_t kTray = 132;       // login menu = its first submenu
constexpr uint32_t kViewPopup = 130;  // the main view's context menu = its first submenu
}  // namespace qk::menu

namespace qk::icon {
constexpr uint32_t kMainFrame = 128;  // the document template's icon
constexpr uint32_t kTray = 132;
constexpr uint32_t kTrayIconUid = 1000;  // identifier of the tray icon itself
}  // namespace qk::icon

namespace qk::bitmap {
constexpr uint32_t kMenuApp = 254;  // beside logins in the menus, per kind
constexpr uint32_t kMenuWeb = 255;
constexpr uint32_t kMenuNote = 256;
// The row icon list of the entry lists: one strip of 16-pixel cells, cell i
// being row icon i (2 note, 4 web, 5 application, 10+s/20+s/30+s with quick slot s).
constexpr uint32_t kRowIcons = 135;
constexpr int kRowIconSize = 16;
// Tool bar and kind bar buttons: the bitmap of a button has its command's number.
constexpr uint32_t ForCommand(uint32_t command) { return command; }
constexpr uint32_t kWizSideLargeUser = 181;  // wizard side pictures: large / small
constexpr uint32_t kWizSideSmallUser = 221;
constexpr uint32_t kWizSideLarge = 182;
constexpr uint32_t kWizSideSmall = 220;
constexpr uint32_t kWizSideLargeTarget = 183;
constexpr uint32_t kWizSideSmallTarget = 222;
}  // namespace qk::bitmap

namespace qk::cursor {
constexpr uint32_t kPick = 141;
}  // namespace qk::cursor
