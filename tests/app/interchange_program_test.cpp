// File > Import from another password manager and File > Export for another
// password manager in the real program: a KeePassXC database made by
// keepassxc-cli is chosen and unlocked in the program's dialogs with real
// keys, the summary is read over the accessibility bus, the saved database is
// listed by quillock-cli; the export is written private and holds the logins.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <optional>

#include "Accessible.h"
#include "AppHarness.h"
#include "TestDatabase.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

// Runs a program with `input` on standard input; its standard output, or nullopt on failure.
std::optional<QString> RunTo(const QString& program, const QStringList& args, const QByteArray& input) {
    QProcess process;
    process.start(program, args);
    process.write(input);
    // Closing the channel gives the program end of file after the input, so one that reads to the
    // end does not wait for more.
    process.closeWriteChannel();
    // A program that cannot be started, still runs after 60 seconds or exits with a code other
    // than 0 gives nullopt, so no caller mistakes partial output for a result.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString Cli() { return CQuillockRun::BinFolder() + QStringLiteral("/quillock-cli"); }

TEST(InterchangeProgram, ImportAKeePassDatabaseThenExportEverything) {
    CTestFolders folders;
    const QString vault = folders.Root() + QStringLiteral("/Vault.pwd");
    const QString kdbx = folders.Root() + QStringLiteral("/peer.kdbx");
    const QString exported = folders.Root() + QStringLiteral("/out.xml");
    // The input is one empty line. The listing further down sends the same line, so both runs give
    // the vault the same password.
    ASSERT_TRUE(RunTo(Cli(), {QStringLiteral("create"), vault, QStringLiteral("--password-stdin")}, "\n").has_value());
    ASSERT_TRUE(RunTo(QStringLiteral("keepassxc-cli"), {QStringLiteral("db-create"), QStringLiteral("-p"), kdbx},
                      "peer-pass\npeer-pass\n")
                    .has_value());
    // The first input line unlocks the database made above; the lines after it supply the entry's
    // password, which the exported file is searched for at the end.
    ASSERT_TRUE(RunTo(QStringLiteral("keepassxc-cli"),
                      {QStringLiteral("add"), QStringLiteral("-u"), QStringLiteral("ann"), QStringLiteral("--url"),
                       QStringLiteral("https://mail.example/"), QStringLiteral("-p"), kdbx, QStringLiteral("Webmail")},
                      "peer-pass\nmail-secret\nmail-secret\n")
                    .has_value());
    // The vault is set to open before the program starts, because it is read at startup.
    OpenAtStart(folders, vault);

    CQuillockRun app(folders);
    // The second run may start only once the first is ready: it is there to bring up the running
    // program's main window, and exits with 0 when that worked.
    ASSERT_TRUE(WaitUntil([&] { return folders.SharedAreaReady(); }));
    CQuillockRun show(folders);
    ASSERT_EQ(show.WaitExit(), 0);
    QStringList windows;
    ASSERT_TRUE(
        WaitUntil([&] { return !(windows = VisibleWindows(app.Pid(), QStringLiteral("Vault.pwd"))).isEmpty(); }));
    const QString frame = windows.first();

    // File > Import from another password manager: the file, then its master password.
    PressKeysIn(frame, QStringLiteral("alt+f"));
    // The letter is pressed only when the menu item is on the accessibility bus; sent sooner, it
    // could reach the main window instead of the open menu.
    ASSERT_TRUE(WaitAccessible(app.Pid(), QStringLiteral("menu item"),
                               QStringLiteral("Import from another password manager...")));
    PressKeysIn(frame, QStringLiteral("n"));
    QStringList dialog;
    ASSERT_TRUE(WaitUntil([&] {
        return !(dialog = VisibleWindows(app.Pid(), QStringLiteral("Import from another password manager"))).isEmpty();
    }));
    ASSERT_TRUE(WaitAccessible(app.Pid(), QStringLiteral("push button"), QStringLiteral("Open")));
    // No window is named here, so xdotool types into whatever has the focus. That is why the
    // dialog and its Open button are waited for first.
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), kdbx});
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(WaitAccessible(app.Pid(), QStringLiteral("password text"), QStringLiteral("Master password")))
        << AccessibleDump(app.Pid()).toStdString();
    RunTool(QStringLiteral("xdotool"),
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("peer-pass")});
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    // The one entry has a web address, so it counts as a web login: 0 application logins and 1 web
    // login.
    ASSERT_TRUE(WaitAccessible(app.Pid(), QStringLiteral("label"),
                               QStringLiteral("Imported into \"Import\": 0 application logins, 1 web logins."), 60s))
        << AccessibleDump(app.Pid()).toStdString();
    ASSERT_TRUE(Click(app.Pid(), QStringLiteral("push button"), QStringLiteral("OK")));
    // The asterisk in the caption marks the import as an unsaved change. It must appear before
    // Ctrl+S and be gone again before quillock-cli reads the file, or the listing could show the
    // vault without the import.
    ASSERT_TRUE(WaitUntil([&] { return WindowTitle(frame).contains(QLatin1Char('*')); }));
    PressKeysIn(frame, QStringLiteral("ctrl+s"));
    ASSERT_TRUE(WaitUntil([&] { return !WindowTitle(frame).contains(QLatin1Char('*')); }));
    // A failed listing becomes an empty string, which the check below then reports as a missing
    // line.
    const QString listed =
        RunTo(Cli(), {QStringLiteral("ls"), vault, QStringLiteral("--password-stdin")}, "\n").value_or(QString());
    EXPECT_TRUE(listed.contains(QStringLiteral("web\tImport\tWebmail\tann\thttps://mail.example/")))
        << listed.toStdString();

    // File > Export for another password manager, after its warning.
    PressKeysIn(frame, QStringLiteral("alt+f"));
    ASSERT_TRUE(WaitAccessible(app.Pid(), QStringLiteral("menu item"),
                               QStringLiteral("Export for another password manager...")));
    PressKeysIn(frame, QStringLiteral("p"));
    // The warning has to be accepted with Yes before the file dialog, with its Save button, comes
    // up.
    ASSERT_TRUE(Click(app.Pid(), QStringLiteral("push button"), QStringLiteral("Yes")))
        << AccessibleDump(app.Pid()).toStdString();
    ASSERT_TRUE(WaitAccessible(app.Pid(), QStringLiteral("push button"), QStringLiteral("Save")));
    RunTool(QStringLiteral("xdotool"),
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), exported});
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    // That the file exists does not show that it is complete; it is read only after the OK button
    // has been found and clicked.
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(exported); }, 30s));
    ASSERT_TRUE(Click(app.Pid(), QStringLiteral("push button"), QStringLiteral("OK")));
    // Only the read and write bits of group and others are kept, and none may be set: mode 0600
    // leaves the empty set, while 0640 leaves ReadGroup and fails. The owner's bits and the
    // execute bits are not looked at.
    EXPECT_EQ(QFileInfo(exported).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    QFile xml(exported);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray text = xml.readAll();
    EXPECT_TRUE(text.contains("mail-secret"));
    EXPECT_TRUE(text.contains("https://mail.example/"));

    // The run with /u ends the running program and reports that with 4; the program itself must
    // then leave with 0.
    CQuillockRun quit(folders, {QStringLiteral("/u")});
    EXPECT_EQ(quit.WaitExit(), 4);
    EXPECT_EQ(app.WaitExit(), 0);
}

}  // namespace
}  // namespace qk::test
