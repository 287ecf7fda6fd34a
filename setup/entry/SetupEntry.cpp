// The two entry points of libsetup.so, in the library-runner form: owner
// window, the caller's module (its path), command line and show state.
#include <dlfcn.h>
#include <sys/utsname.h>

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QWindow>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "SafePaths.h"
#include "SetupEngine.h"
#include "SetupStrings.h"
#include "WizardFrame.h"
#include "WizardUi.h"

namespace qk::setup {

namespace {

// Kernel 3.2 is the oldest the program's system calls need.
int OsCode() {
    utsname name{};
    if (uname(&name) != 0) return 0;
    int major = 0, minor = 0;
    if (std::sscanf(name.release, "%d.%d", &major, &minor) != 2) return 0;
    return (major > 3 || (major == 3 && minor >= 2)) ? 6 : 0;
}

void Message(const QString& text) {
    QMessageBox box(QMessageBox::Critical, SetupString(text::kErrorCaption), text, QMessageBox::Ok);
    box.exec();
}

int RunSetup(uint32_t owner, const char* instance, const char* commandLine) {
    std::unique_ptr<QApplication> ownApp;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "quillock-setup";
        static char* argv[] = {name, nullptr};
        ownApp = std::make_unique<QApplication>(argc, argv);
    }

    SetupState s;
    s.osCode = OsCode();
    if (s.osCode == 0) {
        Message(SetupString(text::kOldSystem));
        return kErrorOldSystem;
    }
    // This library's own path, split into folder and file name.
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&RunSetup), &self) == 0 || !self.dli_fname) {
        Message(SetupString(text::kCannotStart));
        return kErrorFileNotFound;
    }
    const QFileInfo library(QFileInfo(QString::fromLocal8Bit(self.dli_fname)).canonicalFilePath());
    s.libraryFolder = NormalFolder(library.absolutePath());
    s.libraryName = library.fileName();
    const QStringList words = QProcess::splitCommand(QString::fromLocal8Bit(commandLine ? commandLine : ""));
    if (words.contains(QStringLiteral("-o")) && instance)
        s.launcherName = QFileInfo(QString::fromLocal8Bit(instance)).fileName();

    CWizardUi ui;
    CSetupEngine engine(SetupEnvironment::FromSystem(), ui);
    if (const int result = engine.Discover(s)) {
        Message(SetupString(text::kCannotStart));
        return result;
    }
    int result = kErrorCancelled;
    {
        CWizardFrame wizard(engine, s, ui);
        ui.SetOwner(&wizard);
        if (owner != 0) {
            wizard.winId();
            if (QWindow* parent = QWindow::fromWinId(owner)) wizard.windowHandle()->setTransientParent(parent);
        }
        wizard.Run();
        // The run's result is the action's; a wizard left before it ran is cancelled.
        if (wizard.actionResult >= 0) result = wizard.actionResult;
    }
    if (result == 0 && s.state == kActionRemove && s.runningInstalledCopy) {
        // The installed copy removes itself last; no code of it runs after the process ends.
        engine.RemoveSelf(s);
        ownApp.reset();
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}

}  // namespace

}  // namespace qk::setup

extern "C" __attribute__((visibility("default"))) int InstallUpdateRemove(uint32_t owner, const char* instance,
                                                                          const char* commandLine, int /*show*/) {
    return qk::setup::RunSetup(owner, instance, commandLine);
}

extern "C" __attribute__((visibility("default"))) int RemoveOnly(uint32_t /*owner*/, const char* instance,
                                                                 const char* commandLine, int /*show*/) {
    return qk::setup::RunSetup(0, instance, commandLine);
}
