#pragma once
// The fixture of the end-to-end tests of the web login's dialogs and wizards:
// a page server of the test on 127.0.0.1, the real Quillock with a test
// database open at start and its main window shown, controls found over
// AT-SPI and driven with XTest, the saved file read back with quillock-cli.

#include <gtest/gtest.h>

#include <QJsonObject>
#include <memory>

#include "Accessible.h"
#include "AppHarness.h"
#include "TestDatabase.h"
#include "TestHttpServer.h"

namespace qk::test {

class CWebEditTest : public ::testing::Test {
protected:
    // Saves the database, starts the program on it and brings its main window up.
    void StartWith(CTestDatabase& db);
    // Starts the program on the database file at m_database.
    void StartOnDatabase();
    // quillock-cli with the arguments and standard input; its exit status.
    int Cli(const QStringList& args, const QByteArray& input) const;
    qint64 Pid() const { return m_app->Pid(); }
    QString MainWindow() const { return QString::number(m_folders.SharedAreaWindow()); }
    void Activate(const QString& window);
    void Keys(const QString& keys);
    void Type(const QString& text);
    // A visible window of the program whose title holds `title`, "" when none comes up.
    QString WaitForWindow(const QString& title);
    bool Gone(const QString& title);
    // Clicks a control; fails the test with the accessible tree when it never shows.
    void Press(const QString& role, const QString& name, int count = 1, int button = 1);
    // Waits for a push button to be enabled, then clicks it.
    void PressWhenEnabled(const QString& name);
    // The value cell of the element's row in the element list (cells: used, name, type, value).
    QString ValueOf(const QString& element) const;
    // Selects the element's password row, generates a password into it with
    // the generator's defaults (8 characters) and answers it, shown.
    QString GenerateInto(const QString& element);
    // Saves the database (Ctrl+S in the main window) and waits for the file to change.
    bool SaveDatabase();
    // Ends the program as "/u" does; its exit status (and that of "/u" itself).
    // The browser it started must be gone with it.
    int Quit(int* uninstallStatus = nullptr);
    // The database as quillock-cli exports it (passwords included); the entry named `name`.
    QJsonObject ExportedEntry(const QString& name) const;
    // "name=value" of each element of an exported web entry, space-separated.
    static std::string Elements(const QJsonObject& entry);
    // Saves a window-only picture to the build folder's test-screenshots/.
    void Picture(const QString& window, const QString& name);
    // The program's temporary folder and its browser's profile.
    QString TempFolder() const;
    QString ProfileFolder() const;
    // The browser the program runs on its profile (Chromium's lock names it), 0 when none runs.
    qint64 BrowserPid() const;
    // After the program ended: the browser it started, every process of its
    // group and its lock and temporary files are gone.
    void ExpectBrowserGone(qint64 browser);

    TestHttpServer m_server;
    CTestFolders m_folders;
    QString m_database;
    QString m_browser;  // the browser the program starts (QK_BROWSER), empty: its own choice
    std::unique_ptr<CQuillockRun> m_app;
};

}  // namespace qk::test
