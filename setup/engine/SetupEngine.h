#pragma once
// The setup engine: finds out what is installed, installs, updates and
// removes the program with its installation log "Setup.ini", rolls a failed
// installation back, and keeps the uninstall entry and the session autostart
// entry. It runs without a display; questions and reports go to ISetupUi.

#include <QString>
#include <QStringList>
#include <memory>

#include "SetupEnvironment.h"
#include "SetupState.h"
#include "SetupUi.h"

namespace qk::setup {

// Results besides errno values, as the setup log and the exit status give them.
inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorAccessDenied = 5;
inline constexpr int kErrorNotEnoughMemory = 8;
inline constexpr int kErrorInvalidData = 13;
inline constexpr int kErrorOldSystem = 1150;
inline constexpr int kErrorCancelled = 1223;
inline constexpr int kErrorTimeout = 1460;

// Where the uninstall entry lives in the machine's store.
inline constexpr const char* kUninstallRoot = "Software\\Uninstall";

// The progress bar: base + done × 100 ÷ total × weight ÷ 100.
class CProgress {
public:
    CProgress(IProgressSink& sink, int base, int weight) : m_sink(sink), m_base(base), m_weight(weight) {}
    void SetTotal(int total) { m_total = total > 0 ? total : 1; }
    void Show(int textId, const QStringList& args = {});
    void Step() { ++m_done; }

private:
    IProgressSink& m_sink;
    int m_base, m_weight, m_total = 1, m_done = 0;
};

class CSetupEngine {
public:
    CSetupEngine(SetupEnvironment env, ISetupUi& ui);

    // Fills `s` from the uninstall entry and the log (libraryFolder, libraryName
    // and launcherName set by the caller). 0 or the error that ends the run.
    int Discover(SetupState& s);
    // Install (0), update (1) or remove (2), by s.state.
    int RunAction(SetupState& s, IProgressSink& sink);
    int Install(SetupState& s, CProgress& progress);
    int Remove(SetupState& s, CProgress& progress);
    // After a removal run from the installed copy: deletes this library and
    // the runner and removes the installation folder down to its base.
    int RemoveSelf(const SetupState& s);

    const SetupEnvironment& Environment() const { return m_env; }
    static QString ProgramPath(const SetupState& s) { return s.installFolder + s.exeName; }
    static QString UninstallCommand(const QString& folder, const QString& libraryName);
    // The menu folder of the applications menu for a menu folder name.
    QString MenuFolderPath(const QString& name) const;

private:
    int Fail(int line, int status);
    bool Injected(const QString& step) const { return m_env.failAt && m_env.failAt(step); }
    int StopProgram(const SetupState& s);
    int RemoveFolder(const QString& path, const QString& base, bool deleteFiles);
    void Unregister(bool startup);

    SetupEnvironment m_env;
    ISetupUi& m_ui;
};

}  // namespace qk::setup
