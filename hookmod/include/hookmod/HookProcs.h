#pragma once
// How the main program installs the hook library's three procedures on Linux.
//
// X11 has no system-wide hooks; "installing" a hook starts its event source
// in the library: a thread with its own X connection that watches
// _NET_ACTIVE_WINDOW and the input focus (CBT hook) and XInput2 raw key and
// pointer events on the root window (keyboard and mouse hooks), and sends the
// user-focus and activity messages to the window named in the shared area.
//
//   handle = CbtProc(kHookInstall, 0, 0);       // 0: the source could not start
//   ...
//   CbtProc(kHookRemove, handle, 0);            // 1: removed
//
// Any other code is a hook call with nothing to chain to: it returns 0.

#include <cstdint>

namespace qk::hook {

inline constexpr char kHookLibraryFile[] = "libhookmod.so";
inline constexpr char kCbtProcName[] = "CbtProc";
inline constexpr char kKeyboardProcName[] = "KeyboardProc";
inline constexpr char kMouseProcName[] = "MouseProc";

// Codes below every code a hook procedure is called with.
inline constexpr int kHookInstall = -1000;
inline constexpr int kHookRemove = -1001;

// (code, first parameter, second parameter) -> result, as hook procedures are.
using HookProc = long(int code, unsigned long firstParam, long secondParam);

}  // namespace qk::hook
