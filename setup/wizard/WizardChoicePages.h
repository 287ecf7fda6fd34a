#pragma once
// The pages that collect the choices: destination folder, menu folder,
// additional tasks, and the summary before the installation.

namespace qk::setup {

class CWizardFrame;
class CWizardPage;

CWizardPage* CreateDestinationPage(CWizardFrame& frame);
CWizardPage* CreateStartMenuPage(CWizardFrame& frame);
CWizardPage* CreateTasksPage(CWizardFrame& frame);
CWizardPage* CreateReadyPage(CWizardFrame& frame);

}  // namespace qk::setup
