// The web login's property dialog in the real program: opened by a double
// click on its row, refreshed from the program's own browser on a page that
// gained a field (the user's values stay, the new field comes unticked),
// renamed with the keyboard, saved; the file is read back with quillock-cli.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "Accessible.h"
#include "AppHarness.h"
#include "TestDatabase.h"
#include "TestHttpServer.h"
#include "pagedesc/IePageInfo.h"

namespace qk::test {
namespace {

using namespace std::chrono_literals;

std::string LoginPage(const std::string& extra) {
    return "<html><head><title>Edit</title></head><body><form action=\"/submit\" method=\"post\">"
           "<input name=\"user\"><input type=\"password\" name=\"pass\">" +
           extra + "<input type=\"submit\" name=\"go\" value=\"Sign in\"></form></body></html>";
}

std::unique_ptr<CIeElementDesc> Element(int type, const std::string& name, const std::string& value = {}) {
    auto e = std::make_unique<CIeElementDesc>(type, name);
    e->SetText(value);
    e->MakeElementId();
    return e;
}

// The database as quillock-cli exports it, passwords included.
QJsonObject Exported(const QString& database) {
    QProcess cli;
    cli.start(CQuillockRun::BinFolder() + QStringLiteral("/quillock-cli"),
              {QStringLiteral("export"), database, QStringLiteral("--with-passwords"), QStringLiteral("--password-stdin")});
    cli.write("\n");
    cli.closeWriteChannel();
    if (!cli.waitForFinished(20000) || cli.exitCode() != 0) return {};
    return QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
}

QJsonObject EntryNamed(const QJsonObject& exported, const QString& name) {
    for (const QJsonValue& folder : exported.value(QStringLiteral("folders")).toArray())
        for (const QJsonValue& v : folder.toObject().value(QStringLiteral("entries")).toArray())
            if (v.toObject().value(QStringLiteral("name")).toString() == name) return v.toObject();
    return {};
}

// Pictures go to the build folder's test-screenshots/, from where docs/screenshots/ takes its copies.
QString ScreenshotPath(const CTestFolders& folders, const QString& name) {
    const QString folder = qEnvironmentVariable("QK_BIN_DIR") + QStringLiteral("/../test-screenshots");
    if (QDir().mkpath(folder)) return QDir(folder).absoluteFilePath(name);
    return folders.Root() + QLatin1Char('/') + name;
}

TEST(WebEntryDialog, RefreshKeepsTheValuesAndLeavesANewFieldUntickedThenSaves) {
    TestHttpServer server;
    server.AddPage("/edit", LoginPage(""));
    CTestFolders folders;
    CTestDatabase db;
    auto page = std::make_unique<CIePageInfo>();
    page->SetAddress(server.Url("/edit"));
    page->SetTitle("Edit");
    page->AddElement(Element(1, "user", "alice"));
    page->AddElement(Element(2, "pass", "s3cret"));
    page->AddElement(Element(7, "Sign in"));
    page->SetSubmit("Isub_Sign in");
    db.AddWebLogin("Edit me", std::move(page), 3);
    const QString database = folders.Root() + QStringLiteral("/Web.pwd");
    ASSERT_TRUE(db.Save(database));
    OpenAtStart(folders, database);
    // The page gained a one-time code field since the login was stored.
    server.AddPage("/edit", LoginPage("<input name=\"otp\">"));

    CQuillockRun app(folders, {}, CQuillockRun::BinFolder(), {QStringLiteral("XDG_DATA_HOME=") + folders.Root()});
    const qint64 pid = app.Pid();
    ASSERT_TRUE(WaitUntil([&] { return folders.SharedAreaReady(); })) << app.ErrorOutput().toStdString();
    const QString main = QString::number(folders.SharedAreaWindow());
    ASSERT_TRUE(WaitUntil([&] { return WindowTitle(main).contains(QStringLiteral("Web.pwd")); }));
    // A second start brings the main window up.
    CQuillockRun second(folders);
    ASSERT_EQ(second.WaitExit(), 0);
    ASSERT_TRUE(WaitUntil([&] { return !VisibleWindows(pid, QStringLiteral("Web.pwd")).isEmpty(); }));
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), main});

    ASSERT_TRUE(Click(pid, QStringLiteral("page tab"), QStringLiteral("Web")))
        << AccessibleDump(pid).toStdString();
    const auto row = WaitAccessible(pid, QStringLiteral("table cell"), QStringLiteral("Edit me"));
    ASSERT_TRUE(row) << AccessibleNames(pid, QStringLiteral("table cell")).join(QLatin1Char('|')).toStdString();
    ClickAt(*row, 2);
    QStringList dialog;
    ASSERT_TRUE(WaitUntil([&] { return !(dialog = VisibleWindows(pid, QStringLiteral("Web Login Properties"))).isEmpty(); }));
    ASSERT_TRUE(WaitAccessible(pid, QStringLiteral("table cell"), QStringLiteral("alice")));

    ASSERT_TRUE(Click(pid, QStringLiteral("push button"), QStringLiteral("Refresh from the browser")));
    ASSERT_TRUE(WaitAccessible(pid, QStringLiteral("table cell"), QStringLiteral("otp"), 60s))
        << app.ErrorOutput().toStdString();
    EXPECT_TRUE(FindAccessible(pid, QStringLiteral("table cell"), QStringLiteral("alice")));
    // The dialog comes back to the front over the browser window.
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), dialog.first()});
    SaveScreenshot(dialog.first(), ScreenshotPath(folders, QStringLiteral("web-entry-dialog.png")));

    // The keyboard reaches the dialog: a new name typed into the name field.
    ASSERT_TRUE(Click(pid, QStringLiteral("text"), QStringLiteral("Name")));
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+a")});
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("Edited")});
    ASSERT_TRUE(Click(pid, QStringLiteral("push button"), QStringLiteral("OK")));
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(pid, QStringLiteral("Web Login Properties")).isEmpty(); }));

    const QDateTime before = QFileInfo(database).lastModified();
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), main});
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+s")});
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(database).lastModified() != before; }));
    CQuillockRun quit(folders, {QStringLiteral("/u")});
    quit.WaitExit(30s);
    EXPECT_EQ(app.WaitExit(30s), 0) << app.ErrorOutput().toStdString();

    const QJsonObject entry = EntryNamed(Exported(database), QStringLiteral("Edited"));
    ASSERT_FALSE(entry.isEmpty());
    EXPECT_EQ(entry.value(QStringLiteral("address")).toString().toStdString(), server.Url("/edit"));
    EXPECT_EQ(entry.value(QStringLiteral("submit")).toString(), QStringLiteral("Isub_Sign in"));
    QStringList elements;
    for (const QJsonValue& v : entry.value(QStringLiteral("elements")).toArray())
        elements << v.toObject().value(QStringLiteral("name")).toString() + QLatin1Char('=') +
                        v.toObject().value(QStringLiteral("value")).toString();
    EXPECT_EQ(elements.join(QLatin1Char(' ')).toStdString(), "user=alice pass=s3cret Sign in=");
}

}  // namespace
}  // namespace qk::test
