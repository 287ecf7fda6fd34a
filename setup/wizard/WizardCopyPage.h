#pragma once
// The progress page: runs the engine's action on a worker thread, which posts
// progress and, at the end, the completion command 43981 with the result.

namespace qk::setup {

class CWizardFrame;
class CWizardPage;

inline constexpr int kCompletionCommand = 43981;

CWizardPage* CreateCopyPage(CWizardFrame& frame);

}  // namespace qk::setup
