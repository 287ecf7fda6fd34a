#pragma once
// CNewExpPS, the capture wizard: a web login made, or edited, from a real
// login page that the user points at in the program's browser or opens by
// address, or as the simple page of a user name and a password. The opener
// fills the wizard data before and takes the results after Finish.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/secure_buffer.h"
#include "pagedesc/IePageInfo.h"
#include "targets/WindowSystem.h"

namespace qk {
class ResourceLibrary;
}

namespace qk::ie {
class IBrowserAutomation;
}
namespace qk::ie::ui {

struct CCaptureWizardData {
    // True when no other web login of the target folder has the name (null: no check).
    std::function<bool(const std::string&)> nameUnique;
    bool simpleChosen = false;
    bool editing = false;
    int source = 0;  // 0 point at a browser window, 1 open an address
    std::unique_ptr<CIePageInfo> captured;
    std::unique_ptr<CIePageInfo> result;
    std::string comment;
    int webMode = 3;
    std::string name;
    bool autoFill = false;      // entry flag 0x0001
    bool secondOption = false;  // entry flag 0x0002
};

struct CCaptureWizardEnv {
    const qk::ResourceLibrary* resources = nullptr;
    qk::IWindowSystem* windows = nullptr;
    qk::WindowHandle ownWindow = 0;
    QWidget* mainWindow = nullptr;  // hidden while a browser window is picked
    std::function<std::optional<qk::SecureBuffer>()> generate;
    int pageAttempts = 30;                     // "WebPageTout"
    IBrowserAutomation* automation = nullptr;  // the program's browser; null: no page can be read
    QPointer<QWidget>* running = nullptr;      // set to the sheet while it runs
};

// Runs the wizard; true after Finish. The sheet is modal, but runs in a loop
// of its own, so that it can hide while a window is picked.
bool RunCaptureWizard(CCaptureWizardData& data, const CCaptureWizardEnv& env, QWidget* parent);

}  // namespace qk::ie::ui
