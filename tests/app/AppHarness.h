#pragma once
// Runs the real Quillock binary for the end-to-end tests: each run gets the
// environment of its test (private config and runtime folders), its exit
// code and error output are kept, and windows are found and driven with
// xdotool on the test session's X server.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>

namespace qk::test {

// The private folders of one test: config ($XDG_CONFIG_HOME) and runtime
// ($XDG_RUNTIME_DIR, 0700 as the shared area requires).
class CTestFolders {
public:
    CTestFolders();
    QString Config() const { return m_config.path(); }
    QString Runtime() const { return m_runtime.path(); }
    QString Root() const { return m_root.path(); }
    QProcessEnvironment Environment() const;
    // The ready byte of the running instance's shared area.
    bool SharedAreaReady() const;
    // The main window written into the area (offset 28), 0 when none.
    uint32_t SharedAreaWindow() const;

private:
    QTemporaryDir m_root, m_config, m_runtime;
};

class CQuillockRun {
public:
    // bin: the folder holding Quillock and its libraries.
    CQuillockRun(const CTestFolders& folders, const QStringList& args = {}, const QString& bin = BinFolder(),
                 const QStringList& extraEnv = {});
    ~CQuillockRun();
    static QString BinFolder();

    qint64 Pid() const { return m_process.processId(); }
    bool Running() const { return m_process.state() != QProcess::NotRunning; }
    // The exit code, or -1000 when it did not end in time.
    int WaitExit(std::chrono::milliseconds timeout = std::chrono::seconds(15));
    QString ErrorOutput();
    void Kill();

private:
    QProcess m_process;
    QString m_stderr;
};

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(15));

// xdotool and friends on the session's display.
QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr);
// Ids of the top-level windows the window manager manages.
QStringList ManagedWindows();
// Ids of the visible managed windows of process pid (optionally with `name` in their title).
QStringList VisibleWindows(qint64 pid, const QString& name = {});
QString WindowTitle(const QString& window);
// The process that owns the window (_NET_WM_PID), 0 when unknown.
qint64 WindowPid(uint32_t window);
// Activates the window and presses the keys (xdotool key syntax) through XTEST.
void PressKeysIn(const QString& window, const QString& keys);
// Whether the program whose main window is `mainWindow` has handled the focus
// report of `window` (a build with the tests marks its main window when it has).
bool FocusHandled(uint32_t mainWindow, const QString& window);
// Brings the window to the front and waits until the running program has
// handled its focus report; false when that did not happen in time.
bool ActivateReported(const CTestFolders& folders, const QString& window,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10));
struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool viewable = false;
    bool overrideRedirect = false;
};
WindowGeometry Geometry(const QString& window);
// The tray icon: a small viewable window of pid embedded in the tray host.
QString TrayIconWindow(qint64 pid);
// An open popup menu of pid (a viewable override-redirect window).
QString PopupMenuWindow(qint64 pid);
// Moves the pointer to the window's centre and clicks `button` (1 left, 3 right).
void ClickWindowCentre(const QString& window, int button);
// Saves the part of the screen from (x, y) of the given size.
bool SaveScreenArea(int x, int y, int width, int height, const QString& path);
// Saves a picture of the window, or of the whole screen when window is empty.
bool SaveScreenshot(const QString& window, const QString& path);

}  // namespace qk::test
