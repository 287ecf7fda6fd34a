#include "app/SecondInstance.h"

#include "app/StartupCodes.h"
#include "rsc/command_ids.h"

namespace qk::app {

namespace {
constexpr int kQuitWaitAttempts = 10;
constexpr uint32_t kQuitWaitStepMs = 100;
}  // namespace

SecondInstanceOutcome SettleWithRunningInstance(std::unique_ptr<CSharedArea> area, int state,
                                                IInstanceLink& link, IAreaOpener& opener)
{
    SecondInstanceOutcome out;
    const bool uninstall = state != kNormalRun;
    if (uninstall)
        state = kUninstallUnreachable;

    const hook::SharedAreaLayout* view = area->MapForReading();
    if (!view) {
        out.result = kErrMapSharedArea;
        out.state = state;
        return out;
    }
    const uint32_t window = view->mainWindow;
    if (hook::IsReady(*view) && window != 0 && link.WindowExists(window)) {
        if (uninstall) {
            link.PostCommand(window, cmd::kExit);
            state = kUninstallStillRunning;
        } else {
            // Only the running instance's toolkit can show its own window
            // consistently, so it is asked to, as its "show" command does.
            link.PostCommand(window, cmd::kShowMainWindow);
        }
    }
    area->Unmap();

    if (state == kUninstallStillRunning) {
        for (int attempt = 0; attempt < kQuitWaitAttempts; ++attempt) {
            area.reset();
            link.Sleep(kQuitWaitStepMs);
            CSharedArea::OpenResult again = opener.CreateOrOpen();
            if (!again.area) {
                out.result = kErrCreateSharedArea;
                break;
            }
            area = std::move(again.area);
            if (!again.existed) {
                state = kUninstallEnded;
                break;
            }
        }
    }
    out.state = state;
    return out;
}

}  // namespace qk::app
