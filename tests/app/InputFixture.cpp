/*
 * Drives the real program as a person at the desktop would, with a saved database open from the
 * start. Prepare has to run before StartQuillock, because the new process finds the database
 * through the settings written there. The window searches and Uninstall then work on the process
 * held in m_app, so they need it started.
 */
#include "InputFixture.h"

namespace qk::test {

using namespace std::chrono_literals;

AppLogin ToolkitLogin(Toolkit toolkit, int quickSlot, const std::string& password, const std::string& title) {
    AppLogin login;
    login.name = std::string("Target ") + ToolkitName(toolkit);
    login.userName = "alice";
    login.password = password;
    // For the GTK and Tk targets this is the interpreter's file name, not the script's.
    login.programPath = CTargetProgram::ProgramFileName(toolkit).toStdString();
    login.windowTitle = title;
    login.flags = kNoPasswordFieldCheck;
    login.quickSlot = quickSlot;
    return login;
}

void CInputTest::Prepare(CTestDatabase& db) {
    m_database = m_folders.Root() + QStringLiteral("/Logins.pwd");
    ASSERT_TRUE(db.Save(m_database));
    OpenAtStart(m_folders, m_database);
}

void CInputTest::StartQuillock() {
    m_app = std::make_unique<CQuillockRun>(m_folders);
    // The ready byte is awaited first because MainWindow() reads the window id out of that area;
    // the title then shows that the database is open.
    ASSERT_TRUE(WaitUntil([&] { return m_folders.SharedAreaReady(); })) << m_app->ErrorOutput().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return WindowTitle(MainWindow()).contains(QStringLiteral("Logins.pwd")); }));
}

std::unique_ptr<CTargetProgram> CInputTest::StartTarget(const QString& name, Toolkit toolkit, const QString& title) {
    auto target = std::make_unique<CTargetProgram>(m_folders.Root() + QLatin1Char('/') + name, title, toolkit);
    EXPECT_FALSE(target->WaitReady().isEmpty()) << ToolkitName(toolkit) << " target did not come up";
    return target;
}

void CInputTest::Activate(const QString& window) {
    EXPECT_TRUE(ActivateReported(m_folders, window))
        << "the program never handled the focus of " << window.toStdString();
}

void CInputTest::Keys(const QString& keys) { RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}); }

QString CInputTest::WaitForWindow(const QString& title) {
    QStringList windows;
    WaitUntil([&] { return !(windows = VisibleWindows(m_app->Pid(), title)).isEmpty(); });
    return windows.isEmpty() ? QString() : windows.first();
}

QString CInputTest::OpenLoginList() {
    QStringList windows;
    Keys(QStringLiteral("alt+z"));
    // There is no title filter here, so a Quillock window that is already visible would be
    // returned as the list.
    WaitUntil([&] { return !(windows = VisibleWindows(m_app->Pid())).isEmpty(); });
    return windows.isEmpty() ? QString() : windows.first();
}

int CInputTest::Uninstall() {
    CQuillockRun uninstall(m_folders, {QStringLiteral("/u")});
    uninstall.WaitExit(30s);
    // The status is that of the instance under test, -1000 if it outlasts the wait; the "/u"
    // process's own is dropped.
    return m_app->WaitExit(30s);
}

}  // namespace qk::test
