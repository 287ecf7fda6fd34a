#include "app/SecondInstance.h"

#include "app/StartupCodes.h"
#include "rsc/command_ids.h"

namespace qk::app {

namespace {
constexpr int kQuitWaitAttempts = 10;
constexpr uint32_t kQuitWaitStepMs = 100;
// A held area whose instance cannot be reached is one still starting, or one
// just ended whose lock the kernel has not dropped yet (the last reference to
// a killed process's file can go after its parent has reaped it).
constexpr int kSettleWaitAttempts = 30;
constexpr uint32_t kSettleWaitStepMs = 100;

// The running instance's main window, 0 while none can be reached.
uint32_t ReachableWindow(CSharedArea& area, IInstanceLink& link, bool& mapped) {
    const hook::SharedAreaLayout* view = area.MapForReading();
    mapped = view != nullptr;
    const uint32_t window = view && hook::IsReady(*view) ? view->mainWindow : 0;
    area.Unmap();
    return window != 0 && link.WindowExists(window) ? window : 0;
}
}  // namespace

SecondInstanceOutcome SettleWithRunningInstance(std::unique_ptr<CSharedArea> area, int state, IInstanceLink& link,
                                                IAreaOpener& opener) {
    SecondInstanceOutcome out;
    const bool uninstall = state != kNormalRun;
    if (uninstall) state = kUninstallUnreachable;

    bool mapped = false;
    uint32_t window = ReachableWindow(*area, link, mapped);
    for (int attempt = 0; mapped && window == 0 && attempt < kSettleWaitAttempts; ++attempt) {
        area.reset();
        link.Sleep(kSettleWaitStepMs);
        CSharedArea::OpenResult again = opener.CreateOrOpen();
        if (!again.area) {
            out.result = kErrCreateSharedArea;
            out.state = state;
            return out;
        }
        if (!again.existed) {
            // Nobody holds it any more: this start is the first instance after all.
            if (!uninstall) out.area = std::move(again.area);
            out.state = uninstall ? kUninstallNoneRunning : kNormalRun;
            return out;
        }
        area = std::move(again.area);
        window = ReachableWindow(*area, link, mapped);
    }
    if (!mapped) {
        out.result = kErrMapSharedArea;
        out.state = state;
        return out;
    }
    if (window != 0) {
        if (uninstall) {
            link.PostCommand(window, cmd::kExit);
            state = kUninstallStillRunning;
        } else {
            // Only the running instance's toolkit can show its own window
            // consistently, so it is asked to, as its "show" command does.
            link.PostCommand(window, cmd::kShowMainWindow);
        }
    }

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
