#pragma once
// CNewPswPS, the record wizard: an application login made, or walked through
// again, step by step on the wizard sheet (pages CPwdWiz10 ... CPwdWiz34).
// The opener loads the data from an entry before and stores it after Finish.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "targets/WindowSystem.h"
#include "wizard/RecordWizardData.h"

namespace qk {
class ResourceLibrary;
}

namespace qk::ui {

struct CRecordWizardEnv {
    const ResourceLibrary* resources = nullptr;
    IWindowSystem* windows = nullptr;  // null: no window can be picked
    WindowHandle ownWindow = 0;
    // True when no other entry of the folder has the name; nullopt when the database is busy.
    std::function<std::optional<bool>(const std::string&)> nameUnique;
    QPointer<QWidget>* running = nullptr;  // set to the sheet while it runs
};

// Runs the wizard modally; true after Finish.
bool RunRecordWizard(wizard::CRecordWizardData& data, const CRecordWizardEnv& env, QWidget* parent);

}  // namespace qk::ui
