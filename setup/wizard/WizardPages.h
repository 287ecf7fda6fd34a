#pragma once
// The pages of the setup wizard, in their table order.

#include <vector>

namespace qk::setup {

class CWizardFrame;
class CWizardPage;

// Welcome, licence, destination, menu folder, tasks, ready, copying,
// completing, cancelling, maintenance.
std::vector<CWizardPage*> CreatePages(CWizardFrame& frame);

// The licence text shown on the licence page.
const char* LicenceText();

}  // namespace qk::setup
