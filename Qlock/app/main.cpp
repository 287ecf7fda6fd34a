// Quillock: the password manager that lives in the tray.

#include <QApplication>
#include <cstdio>

#include "app/CommandLine.h"
#include "app/QuillockApp.h"
#include "common/user_locale.h"
#include "process/NoCoreDumps.h"

int main(int argc, char** argv) {
    // Before anything can hold a secret: no core file may ever carry one.
    qk::ForbidCoreDumps();
    if (qk::app::AsksForHelp(argc, argv)) {
        std::fputs(qk::app::kUsage, stdout);
        return 0;
    }
    QApplication application(argc, argv);
    // After Qt's own locale set-up: the database sorts and searches by the global C++ locale.
    qk::UseUserLocale();
    // The main window hides instead of closing; only the exit command ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    qk::app::CQuillockApp app(qk::app::JoinArguments(argc, argv));
    const int result = app.InitInstance();
    if (result < 0) {
        qk::app::CQuillockApp::ReportStartupError(result);
        return app.ExitInstance(0);
    }
    if (app.EndsAfterInit()) return app.ExitInstance(0);
    return app.ExitInstance(QApplication::exec());
}
