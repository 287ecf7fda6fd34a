#pragma once
// The fixture of the end-to-end input tests: the real Quillock with a test
// database open at start, target windows of Qt, GTK 3 and Tk, and real X
// input (xdotool through XTEST) as a person gives it.

#include <gtest/gtest.h>

#include <memory>

#include "AppHarness.h"
#include "TargetProgram.h"
#include "TestDatabase.h"

namespace qk::test {

inline constexpr uint16_t kNoPasswordFieldCheck = 0x0004;

// "alice" / the password into a target of `toolkit`; the sequence ends in the password field.
AppLogin ToolkitLogin(Toolkit toolkit, int quickSlot, const std::string& password = "s3cret!",
                      const std::string& title = "Quillock Test Target");

class CInputTest : public ::testing::Test {
protected:
    // Saves the database and opens it at start; extra settings go in before.
    void Prepare(CTestDatabase& db);
    void StartQuillock();
    std::unique_ptr<CTargetProgram> StartTarget(const QString& name, Toolkit toolkit,
                                                const QString& title = QStringLiteral("Quillock Test Target"));
    // Brings the window to the front and waits until the program has handled its focus report.
    void Activate(const QString& window);
    void Keys(const QString& keys);
    QString MainWindow() const { return QString::number(m_folders.SharedAreaWindow()); }
    // A visible window of Quillock whose title holds `title`, "" when none comes up.
    QString WaitForWindow(const QString& title);
    // Alt+Z with the focus in another window; the login list's window, "" when
    // none came up.
    QString OpenLoginList();
    // Ends Quillock as "/u" does; its exit status.
    int Uninstall();

    CTestFolders m_folders;
    QString m_database;
    std::unique_ptr<CQuillockRun> m_app;
};

}  // namespace qk::test
