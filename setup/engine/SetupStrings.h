#pragma once
// The setup library's own string table, by number, and the "%1" formatting
// its texts use (also "%1!lu!" and "%3!08lx!" with a printf-style format).

#include <QString>
#include <QStringList>

namespace qk::setup {

// The text with the given number; empty when there is none.
QString SetupString(int id);

// Replaces %1 … %9 (optionally followed by !fmt!) with the arguments.
QString FormatText(const QString& text, const QStringList& args);
QString FormatString(int id, const QStringList& args = {});

// Numbers of the texts the code names.
namespace text {
inline constexpr int kWizardCaption = 1;
inline constexpr int kErrorCaption = 3;
inline constexpr int kSummaryQuickLaunch = 6;
inline constexpr int kExeName = 10;
inline constexpr int kDefaultFolderName = 11;
inline constexpr int kShortcutName = 12;
inline constexpr int kShortcutDescription = 13;
inline constexpr int kStartMenuFolder = 14;
inline constexpr int kSourceSubfolder = 15;
inline constexpr int kInternalError = 20;
inline constexpr int kInternalErrorStatus = 21;
inline constexpr int kOldSystem = 23;
inline constexpr int kScanningCopy = 30;
inline constexpr int kCreatingFolder = 31;
inline constexpr int kDesktopShortcut = 32;
inline constexpr int kStartMenuShortcuts = 33;
inline constexpr int kCopyingFile = 34;
inline constexpr int kSummaryStartup = 40;
inline constexpr int kSummaryFolder = 41;
inline constexpr int kSummaryDesktop = 42;
inline constexpr int kSummaryStartMenu = 43;
inline constexpr int kSummaryTasks = 44;
inline constexpr int kUninstallKey = 48;
inline constexpr int kStartupValue = 49;
inline constexpr int kQuickLaunchShortcut = 50;
inline constexpr int kRegisteringUninstall = 51;
inline constexpr int kRegisteringStartup = 52;
inline constexpr int kVersionFile = 54;
inline constexpr int kCannotStart = 55;
inline constexpr int kStopSwitch = 56;
inline constexpr int kCorruptedInstallation = 57;
inline constexpr int kScanningRemove = 58;
inline constexpr int kTerminating = 59;
inline constexpr int kDeletingFile = 60;
inline constexpr int kDeletingStartMenu = 61;
inline constexpr int kDeletingFolder = 62;
inline constexpr int kUnregisteringStartup = 63;
inline constexpr int kUnregisteringUninstall = 64;
inline constexpr int kVersionCorrupted = 65;
inline constexpr int kGuideShortcutName = 66;
inline constexpr int kGuideDescription = 67;
inline constexpr int kProgramRunning = 69;
inline constexpr int kOldStartMenuFolder = 70;
inline constexpr int kRemovingTitle = 71;
inline constexpr int kRemovingSubtitle = 72;
inline constexpr int kUpdatingTitle = 73;
inline constexpr int kUpdatingSubtitle = 74;
inline constexpr int kCannotDelete = 75;
inline constexpr int kCannotCopy = 76;
inline constexpr int kInUse = 77;
inline constexpr int kCheckingFile = 78;
inline constexpr int kUnsafeLog = 79;
inline constexpr int kUnsafeFolder = 80;
}  // namespace text

}  // namespace qk::setup
