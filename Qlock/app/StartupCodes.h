#pragma once
// The results of the start-up steps and the second-instance states. A
// negative step result is shown with string 1885 and ends the program; the
// second-instance state becomes the exit code (the uninstaller reads it).

namespace qk::app {

inline constexpr int kStartOk = 0;
inline constexpr int kErrLoadSettings = -2;
inline constexpr int kErrLoadWindowPlacement = -3;
inline constexpr int kErrCreateSharedArea = -4;
inline constexpr int kErrMapSharedArea = -5;
inline constexpr int kErrLoadLoginMenu = -6;
inline constexpr int kErrWindowPathLibrary = -7;
inline constexpr int kErrWindowPathExport = -8;
inline constexpr int kErrHookLibrary = -9;
inline constexpr int kErrCbtExport = -10;
inline constexpr int kErrKeyboardExport = -11;
inline constexpr int kErrMouseExport = -12;
inline constexpr int kErrMapSharedAreaForWriting = -13;
inline constexpr int kErrInstallCbtHook = -14;
inline constexpr int kErrInstallKeyboardHook = -15;
inline constexpr int kErrInstallMouseHook = -16;

// Exit code when the resource library cannot be loaded.
inline constexpr int kExitNoResources = 1;

enum SecondInstanceState : int {
    kNormalRun = 0,
    kUninstallNoneRunning = 1,   // "/u" and no other instance
    kUninstallUnreachable = 2,   // another instance, but its window could not be reached
    kUninstallStillRunning = 3,  // quit posted, the area still held after 10 x 100 ms
    kUninstallEnded = 4,         // the other instance has ended
};

// The revision text of the splash About box.
inline constexpr char kRevisionText[] = "Rev.94, 2.5.2003";

}  // namespace qk::app
