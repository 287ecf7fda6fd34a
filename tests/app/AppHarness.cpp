/*
 * Starts the program under test in folders of its own, then watches and drives its windows from
 * outside. CTestFolders supplies the environment and peeks at the shared area file, CQuillockRun
 * owns the process and ends it in its destructor, and the free functions run X11 command-line
 * tools through RunTool and parse what they print. WaitUntil turns such one-shot queries into
 * waits. xprop prints window ids in hexadecimal and xdotool in decimal, so they are converted
 * before they are compared.
 */
#include "AppHarness.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <csignal>

#include "hookmod/SharedArea.h"

namespace qk::test {

CTestFolders::CTestFolders() {
    // A runtime directory is expected to be open to its owner alone (mode 0700), and programs may
    // refuse one with wider rights.
    QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QProcessEnvironment CTestFolders::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Config());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime());
    return env;
}

bool CTestFolders::SharedAreaReady() const {
    QFile file(Runtime() + QLatin1Char('/') + QString::fromLatin1(hook::kSharedAreaName));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.read(1);
    // Only the first byte is looked at, and only the value 1 counts as ready; a missing or empty
    // file means not yet.
    return bytes.size() == 1 && bytes[0] == 1;
}

uint32_t CTestFolders::SharedAreaWindow() const {
    QFile file(Runtime() + QLatin1Char('/') + QString::fromLatin1(hook::kSharedAreaName));
    hook::SharedAreaLayout area{};
    // A short read, as from a file not yet written in full, is treated like a missing file and
    // gives 0, which FocusHandled takes as no window.
    if (!file.open(QIODevice::ReadOnly) || file.read(reinterpret_cast<char*>(&area), sizeof area) != sizeof area)
        return 0;
    return area.mainWindow;
}

QString CQuillockRun::BinFolder() { return qEnvironmentVariable("QK_BIN_DIR"); }

CQuillockRun::CQuillockRun(const CTestFolders& folders, const QStringList& args, const QString& bin,
                           const QStringList& extraEnv) {
    QProcessEnvironment env = folders.Environment();
    // Each pair is split at the first "=" only, so "A=b=c" sets A to "b=c". These come after the
    // folder settings and so override them.
    for (const QString& pair : extraEnv)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(bin + QStringLiteral("/Quillock"), args);
    m_process.waitForStarted();
}

CQuillockRun::~CQuillockRun() { Kill(); }

void CQuillockRun::Kill() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

// Gives the exit code, -1000 when the process still runs at the timeout, or -2000 when it crashed
// or was killed. Both lie outside the Unix exit codes 0 to 255, so they can't be mistaken for one.
int CQuillockRun::WaitExit(std::chrono::milliseconds timeout) {
    // waitForFinished answers false for a process that has ended already.
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(static_cast<int>(timeout.count())))
        return -1000;
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -2000;
}

QString CQuillockRun::ErrorOutput() {
    // A zero timeout takes in what the pipe holds now without blocking. The text gathers in
    // m_stderr because readAllStandardError hands out each byte only once.
    m_process.waitForReadyRead(0);
    m_stderr += QString::fromUtf8(m_process.readAllStandardError());
    return m_stderr;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        // Events are processed between tries so that Qt objects in the test, such as a running
        // QProcess, keep getting their notifications.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    // One last try after the deadline, so the condition is tested at least once even with a zero
    // timeout, and also after a sleep that ran past the end.
    return condition();
}

QString RunTool(const QString& program, const QStringList& args, int* exitCode) {
    QProcess tool;
    tool.start(program, args);
    tool.waitForFinished(10000);
    if (exitCode) *exitCode = tool.exitCode();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QStringList ManagedWindows() {
    // "_NET_CLIENT_LIST(WINDOW): window id # 0x600004, 0x800003"
    const QString out = RunTool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
    QStringList ids;
    const int hash = out.indexOf(QLatin1Char('#'));
    if (hash < 0) return ids;
    for (const QString& part : out.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // Base 16 accepts the "0x" prefix: 0x600004 becomes "6291460", the decimal form in which
        // xdotool prints ids.
        const qulonglong id = part.trimmed().toULongLong(&ok, 16);
        if (ok) ids << QString::number(id);
    }
    return ids;
}

QStringList VisibleWindows(qint64 pid, const QString& name) {
    QStringList args{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                     QString::number(pid)};
    if (!name.isEmpty()) args << QStringLiteral("--all") << QStringLiteral("--name") << name;  // both, not either
    const QString out = RunTool(QStringLiteral("xdotool"), args);
    // Splitting an empty string would give a list with one empty entry, so no output is turned
    // into an empty list here.
    QStringList windows = out.isEmpty() ? QStringList{} : out.split(QLatin1Char('\n'));
    // Only what the window manager manages: the tray icon's window is embedded, not managed.
    const QStringList managed = ManagedWindows();
    windows.removeIf([&](const QString& w) { return !managed.contains(w); });
    return windows;
}

QString WindowTitle(const QString& window) {
    return RunTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
}

void PressKeysIn(const QString& window, const QString& keys) {
    // The wait for activation matters because the key press that follows goes to whichever window
    // has the focus.
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

bool FocusHandled(uint32_t mainWindow, const QString& window) {
    // "_QK_FOCUS_HANDLED(WINDOW): window id # 0x1a00003, 0x1a00003"
    const QString out = RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(mainWindow),
                                                          QStringLiteral("_QK_FOCUS_HANDLED")});
    const int hash = out.indexOf(QLatin1Char('#'));
    if (mainWindow == 0 || hash < 0) return false;
    const qulonglong wanted = window.toULongLong();
    for (const QString& part : out.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (part.trimmed().toULongLong(nullptr, 16) == wanted) return true;
    return false;
}

bool ActivateReported(const CTestFolders& folders, const QString& window, std::chrono::milliseconds timeout) {
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    // Activation alone is not enough: this waits until the property on the main window lists the
    // activated one. The main window's id is read again on each try, as it is 0 until the shared
    // area is written.
    return WaitUntil([&] { return FocusHandled(folders.SharedAreaWindow(), window); }, timeout);
}

bool SaveScreenshot(const QString& window, const QString& path) {
    int code = 0;
    RunTool(QStringLiteral("import"),
            {QStringLiteral("-window"), window.isEmpty() ? QStringLiteral("root") : window, path}, &code);
    return code == 0 && QFile::exists(path);
}

}  // namespace qk::test

namespace qk::test {

qint64 WindowPid(uint32_t window) {
    // "_NET_WM_PID(CARDINAL) = 1234"
    const QString out = RunTool(QStringLiteral("xprop"),
                                {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_PID")});
    // When the property is not set the output holds no "=", so the section is empty and the result
    // is 0.
    return out.section(QLatin1Char('='), 1).trimmed().toLongLong();
}

}  // namespace qk::test

namespace qk::test {

WindowGeometry Geometry(const QString& window) {
    WindowGeometry g;
    const QString out = RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        // The value is the text after the first colon, so "Width: 640" gives "640"; a label that
        // never appears leaves its field at the default.
        const QString value = line.section(QLatin1Char(':'), 1).trimmed();
        if (line.contains(QStringLiteral("Absolute upper-left X")))
            g.x = value.toInt();
        else if (line.contains(QStringLiteral("Absolute upper-left Y")))
            g.y = value.toInt();
        else if (line.trimmed().startsWith(QStringLiteral("Width:")))
            g.width = value.toInt();
        else if (line.trimmed().startsWith(QStringLiteral("Height:")))
            g.height = value.toInt();
        else if (line.contains(QStringLiteral("Map State")))
            g.viewable = value == QStringLiteral("IsViewable");
        else if (line.contains(QStringLiteral("Override Redirect State")))
            g.overrideRedirect = value == QStringLiteral("yes");
    }
    return g;
}

namespace {

QStringList AllWindowsOf(qint64 pid) {
    const QString out =
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(pid)});
    return out.isEmpty() ? QStringList{} : out.split(QLatin1Char('\n'));
}

}  // namespace

QString TrayIconWindow(qint64 pid) {
    const QStringList managed = ManagedWindows();
    for (const QString& w : AllWindowsOf(pid)) {
        const WindowGeometry g = Geometry(w);
        // The tray icon is told by exclusion: on screen, not managed by the window manager and at
        // most 64 pixels each way. A 22 by 22 window passes, a menu 300 pixels high does not.
        if (g.viewable && !managed.contains(w) && g.width > 0 && g.width <= 64 && g.height <= 64) return w;
    }
    return {};
}

QString PopupMenuWindow(qint64 pid) {
    for (const QString& w : AllWindowsOf(pid)) {
        const WindowGeometry g = Geometry(w);
        // Popup menus bypass the window manager through override-redirect; the height above 40
        // keeps out low windows of the same kind.
        if (g.viewable && g.overrideRedirect && g.height > 40) return w;
    }
    return {};
}

void ClickWindowCentre(const QString& window, int button) {
    const WindowGeometry g = Geometry(window);
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                        QString::number(g.x + g.width / 2), QString::number(g.y + g.height / 2)});
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("click"), QString::number(button)});
}

bool SaveScreenArea(int x, int y, int width, int height, const QString& path) {
    int code = 0;
    // The crop is written as width, height, x, y: an area of 200 by 100 at 10, 20 becomes
    // "200x100+10+20". Then +repage drops the remembered offset, so the saved image starts at 0,
    // 0.
    RunTool(QStringLiteral("import"),
            {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
             QStringLiteral("%1x%2+%3+%4").arg(width).arg(height).arg(x).arg(y), QStringLiteral("+repage"), path},
            &code);
    return code == 0 && QFile::exists(path);
}

}  // namespace qk::test
