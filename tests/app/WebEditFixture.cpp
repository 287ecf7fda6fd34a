/*
 * Runs the real program on a database of web logins, works its dialogs through the accessibility
 * tree and the pointer, and checks what is left after it ends. StartWith saves the database and
 * StartOnDatabase launches the program with its data and temporary folders under the test's root.
 * BrowserPid and ExpectBrowserGone look in exactly those places. The editing helpers need the
 * running m_app, while ExportedEntry reads the file and so sees changes only after SaveDatabase.
 * Quit ends the program and then checks its browser.
 */
#include "WebEditFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <signal.h>

namespace qk::test {

using namespace std::chrono_literals;

void CWebEditTest::StartWith(CTestDatabase& db) {
    m_database = m_folders.Root() + QStringLiteral("/Web.pwd");
    ASSERT_TRUE(db.Save(m_database));
    StartOnDatabase();
}

int CWebEditTest::Cli(const QStringList& args, const QByteArray& input) const {
    QProcess cli;
    // The tool gets the test's own environment, so it works on the same config and runtime folders
    // as the program.
    cli.setProcessEnvironment(m_folders.Environment());
    cli.start(CQuillockRun::BinFolder() + QStringLiteral("/quillock-cli"), args);
    cli.write(input);
    cli.closeWriteChannel();
    // A run that cannot start or takes over a minute gives -1.
    if (!cli.waitForFinished(60000)) return -1;
    return cli.exitCode();
}

void CWebEditTest::StartOnDatabase() {
    OpenAtStart(m_folders, m_database);
    // The program's browser gets a profile of its own.
    // Its temporary files, too, go into a folder of this test.
    QDir().mkpath(m_folders.Root() + QStringLiteral("/tmp"));
    // XDG_DATA_HOME decides where the browser profile goes, and ProfileFolder() builds its path on
    // the same root. TMPDIR lets ExpectBrowserGone look for leftovers in a folder nothing else
    // uses.
    QStringList env{QStringLiteral("XDG_DATA_HOME=") + m_folders.Root(), QStringLiteral("TMPDIR=") + TempFolder()};
    if (!m_browser.isEmpty()) env << QStringLiteral("QK_BROWSER=") + m_browser;
    m_app = std::make_unique<CQuillockRun>(m_folders, QStringList{}, CQuillockRun::BinFolder(), env);
    // The area must be ready before the title is asked for, since MainWindow() takes the window id
    // from it.
    ASSERT_TRUE(WaitUntil([&] { return m_folders.SharedAreaReady(); })) << m_app->ErrorOutput().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return WindowTitle(MainWindow()).contains(QStringLiteral("Web.pwd")); }));
    // A second start brings the main window up.
    CQuillockRun second(m_folders);
    // The second process has to end by itself with status 0 while the first keeps running.
    ASSERT_EQ(second.WaitExit(), 0);
    ASSERT_FALSE(WaitForWindow(QStringLiteral("Web.pwd")).isEmpty());
    Activate(MainWindow());
}

// --sync returns once the window is active; unlike the input fixture, this does not wait for the
// program to handle the focus report.
void CWebEditTest::Activate(const QString& window) {
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
}

void CWebEditTest::Keys(const QString& keys) { RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}); }

void CWebEditTest::Type(const QString& text) {
    // The delay is 30 milliseconds between keystrokes.
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

QString CWebEditTest::WaitForWindow(const QString& title) {
    QStringList windows;
    // The list is assigned inside the condition, so the result of the last poll is what gets
    // returned.
    WaitUntil([&] { return !(windows = VisibleWindows(Pid(), title)).isEmpty(); });
    return windows.isEmpty() ? QString() : windows.first();
}

// Only visible windows are looked at, so a hidden window counts as gone as well as a closed one.
bool CWebEditTest::Gone(const QString& title) {
    return WaitUntil([&] { return VisibleWindows(Pid(), title).isEmpty(); });
}

void CWebEditTest::Press(const QString& role, const QString& name, int count, int button) {
    // The element may still be on its way, so it is awaited; on failure the dump shows what was
    // there instead.
    const auto area = WaitAccessible(Pid(), role, name);
    ASSERT_TRUE(area) << "no " << role.toStdString() << " \"" << name.toStdString() << "\" in "
                      << AccessibleDump(Pid()).toStdString();
    ClickAt(*area, count, button);
}

void CWebEditTest::PressWhenEnabled(const QString& name) {
    // A disabled button can already be found, and a click on it would do nothing, so the state is
    // awaited before Press.
    ASSERT_TRUE(WaitUntil([&] { return AccessibleEnabled(Pid(), QStringLiteral("push button"), name); }, 40s))
        << "\"" << name.toStdString() << "\" never enabled; " << m_app->ErrorOutput().toStdString();
    Press(QStringLiteral("push button"), name);
}

bool CWebEditTest::SaveDatabase() {
    // Taken before the menu is opened, so that even a very quick save shows up as a changed time.
    const QDateTime before = QFileInfo(m_database).lastModified();
    Press(QStringLiteral("menu item"), QStringLiteral("File"));
    Press(QStringLiteral("menu item"), QStringLiteral("Save database"));
    // A file of the test's own making may be offered the stronger key protection first.
    const bool saved = WaitUntil([&] {
        // Looked for again on each poll, because the question may come late or not at all; the
        // file time alone decides whether the save happened.
        if (const auto yes = FindAccessible(Pid(), QStringLiteral("push button"), QStringLiteral("Yes"))) ClickAt(*yes);
        return QFileInfo(m_database).lastModified() != before;
    });
    if (!saved)
        ADD_FAILURE() << "not saved; main window \"" << WindowTitle(MainWindow()).toStdString() << "\", active "
                      << RunTool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).toStdString() << " vs "
                      << MainWindow().toStdString() << "; " << AccessibleDump(Pid()).toStdString();
    return saved;
}

int CWebEditTest::Quit(int* uninstallStatus) {
    // Must be read while the program runs: a browser that closes properly removes its lock link,
    // and BrowserPid() would then give 0.
    const qint64 browser = BrowserPid();
    CQuillockRun quit(m_folders, {QStringLiteral("/u")});
    const int asked = quit.WaitExit(30s);
    // Two statuses are kept apart: this one belongs to the "/u" process, the return value to the
    // program under test.
    if (uninstallStatus) *uninstallStatus = asked;
    // Using a login records it among the recent ones: the exit may ask to save.
    WaitUntil(
        [&] {
            // Answering "No" lets the exit go on and leaves the file as it was last saved.
            if (const auto no = FindAccessible(Pid(), QStringLiteral("push button"), QStringLiteral("No")))
                ClickAt(*no);
            return !m_app->Running();
        },
        30s);
    if (m_app->Running()) ADD_FAILURE() << "still running after /u: " << AccessibleDump(Pid()).toStdString();
    const int status = m_app->WaitExit(5s);
    // A pid of 0 means that no browser was running, and ExpectBrowserGone would fail on it.
    if (browser) ExpectBrowserGone(browser);
    return status;
}

// Gives the first entry of that name, or an empty object when the tool fails or no entry matches.
QJsonObject CWebEditTest::ExportedEntry(const QString& name) const {
    QProcess cli;
    cli.start(
        CQuillockRun::BinFolder() + QStringLiteral("/quillock-cli"),
        {QStringLiteral("export"), m_database, QStringLiteral("--with-passwords"), QStringLiteral("--password-stdin")});
    cli.write("\n");
    cli.closeWriteChannel();
    if (!cli.waitForFinished(20000) || cli.exitCode() != 0) return {};
    const QJsonObject exported = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
    for (const QJsonValue& folder : exported.value(QStringLiteral("folders")).toArray())
        for (const QJsonValue& v : folder.toObject().value(QStringLiteral("entries")).toArray())
            if (v.toObject().value(QStringLiteral("name")).toString() == name) return v.toObject();
    return {};
}

std::string CWebEditTest::Elements(const QJsonObject& entry) {
    QStringList elements;
    for (const QJsonValue& v : entry.value(QStringLiteral("elements")).toArray()) {
        const QJsonObject e = v.toObject();
        QString value = e.value(QStringLiteral("value")).toString();
        // A "checked" member takes the place of the value: user with value "alice" and keep with
        // checked 1 give "user=alice keep=1".
        if (e.contains(QStringLiteral("checked"))) value = QString::number(e.value(QStringLiteral("checked")).toInt());
        elements << e.value(QStringLiteral("name")).toString() + QLatin1Char('=') + value;
    }
    return elements.join(QLatin1Char(' ')).toStdString();
}

void CWebEditTest::Picture(const QString& window, const QString& name) {
    const QString folder = qEnvironmentVariable("QK_BIN_DIR") + QStringLiteral("/../test-screenshots");
    // The folder is created on demand, since a picture cannot be saved into a missing one.
    QDir().mkpath(folder);
    SaveScreenshot(window, QDir(folder).absoluteFilePath(name));
}

namespace {

// Processes of the group that still run (zombies waiting for their parent do not).
int LivingInGroup(qint64 group) {
    int living = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        // Names such as "self" convert to 0 and are skipped, as is a process that ended after the
        // folder was listed.
        if (entry.toLongLong() <= 0 || !stat.open(QIODevice::ReadOnly)) continue;
        // "pid (name) state ppid pgrp ...": the name may hold spaces, the rest follows its ")".
        const QByteArray line = stat.readAll();
        // For "42 (a b) S 1 40 ..." the text after the last ")" and its space splits into "S",
        // "1", "40": state first, group third.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[0] != "Z" && fields[2].toLongLong() == group) ++living;
    }
    return living;
}

}  // namespace

QString CWebEditTest::ValueOf(const QString& element) const {
    const QStringList cells = AccessibleNames(Pid(), QStringLiteral("table cell"));
    const qsizetype at = cells.indexOf(element);
    // The cells come as one flat list, and the value stands two places after the element's name:
    // for a name at index 3 it is cell 5. The fallback text makes a missing row visible in a
    // failed comparison.
    return at >= 0 && at + 2 < cells.size() ? cells[at + 2] : QStringLiteral("(no row %1)").arg(element);
}

// Expects the values to be hidden on entry: it waits for the mask and then presses "Show values"
// once, which leaves them shown.
QString CWebEditTest::GenerateInto(const QString& element) {
    Press(QStringLiteral("table cell"), element);
    PressWhenEnabled(QStringLiteral("Generate"));
    if (WaitForWindow(QStringLiteral("Password Generator")).isEmpty()) return {};
    // Pointer clicks: keys may not reach a dialog opened from a dialog.
    EXPECT_TRUE(
        ClickIn(Pid(), QStringLiteral("Password Generator"), QStringLiteral("push button"), QStringLiteral("OK")))
        << AccessibleDump(Pid()).toStdString();
    EXPECT_TRUE(Gone(QStringLiteral("Password Generator")));
    // Masked while the values are hidden, then shown.
    EXPECT_TRUE(WaitUntil([&] { return ValueOf(element) == QStringLiteral("********"); }))
        << ValueOf(element).toStdString();
    Press(QStringLiteral("check box"), QStringLiteral("Show values"));
    QString generated;
    EXPECT_TRUE(WaitUntil([&] {
        generated = ValueOf(element);
        // The mask is eight characters long too, so the length alone would accept it before the
        // real text appears.
        return generated.size() == 8 && generated != QStringLiteral("********");
    })) << generated.toStdString();
    return generated;
}

QString CWebEditTest::TempFolder() const { return m_folders.Root() + QStringLiteral("/tmp"); }

// Has to agree with the XDG_DATA_HOME set in StartOnDatabase; otherwise BrowserPid() finds no link
// and reports no browser.
QString CWebEditTest::ProfileFolder() const { return m_folders.Root() + QStringLiteral("/Quillock/Browser"); }

qint64 CWebEditTest::BrowserPid() const {
    // "host-pid", a link Chromium keeps in its profile while it runs.
    const QString target = QFile::symLinkTarget(ProfileFolder() + QStringLiteral("/SingletonLock"));
    // Only the part after the last hyphen is the pid, so a host name with hyphens does no harm:
    // "my-host-1234" gives 1234. A missing link gives 0.
    const qint64 pid = target.section(QLatin1Char('-'), -1).toLongLong();
    // A link left by a browser that has died does not count, because its group must still have a
    // living process.
    return pid > 0 && LivingInGroup(pid) > 0 ? pid : 0;
}

void CWebEditTest::ExpectBrowserGone(qint64 browser) {
    // Also guards the kill below: with 0 the signal would go to the test's own process group.
    ASSERT_GT(browser, 0);
    // The browser leads its own process group; no process of it may stay.
    EXPECT_TRUE(WaitUntil([&] { return LivingInGroup(browser) == 0; }, 5s))
        << "the program's browser " << browser << " outlived it";
    // The negative pid addresses the whole group, so a browser that failed the check does not run
    // on into later tests.
    if (LivingInGroup(browser) > 0) ::kill(-pid_t(browser), SIGKILL);
    // Asks for the link itself, because its target "host-pid" is no real file and a plain
    // existence check would follow it and miss it.
    EXPECT_FALSE(QFileInfo(ProfileFolder() + QStringLiteral("/SingletonLock")).isSymLink())
        << "the browser did not close its profile";
    // Hidden names are included, as temporary files often start with a dot.
    const QStringList left = QDir(TempFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_TRUE(left.isEmpty()) << "left in the temporary folder: " << left.join(QLatin1Char(' ')).toStdString();
}

}  // namespace qk::test
