/*
 * Decides, when a window is activated, whether a stored login belongs to it, and posts a login
 * request for the first entry that matches; it types nothing itself. TargetActivated records the
 * window and calls AutoLoginCheck, which takes the web branch for a browser window and the
 * application branch otherwise. Both search the database under its lock and raise busy before
 * posting. The handled list keeps an application window or page already served from being served
 * again.
 */
#include "targets/AutoLogin.h"

#include <optional>
#include <thread>

#include "database/DbLock.h"
#include "database/PwdAppItem.h"
#include "database/PwdDatabase.h"
#include "database/PwdWebItem.h"
#include "targets/TargetBlock.h"
#include "targets/WindowIdentity.h"

namespace qk {

namespace {

// Raised on entry, lowered on every way out.
class CGuard {
public:
    // The count before this entry decides: 0 means no other check is running. A nested entry
    // raises it from 1 to 2 and lowers it back to 1, so the outer check stays the first.
    explicit CGuard(int& counter) : m_counter(counter), m_first(m_counter++ == 0) {}
    ~CGuard() { --m_counter; }
    bool First() const { return m_first; }

private:
    int& m_counter;
    bool m_first;
};

}  // namespace

// web and retryTimer may be null, typing and wait empty: then no window counts as a browser, no
// retry is scheduled, typing is taken as not under way, and waits really sleep.
CAutoLogin::CAutoLogin(const IWindowSystem& windows, IWebPageSource* web, CDbLock& lock, IAutoLoginDocument& document,
                       CHandledWindows& handled, login::ILoginRequestSink& requests, IRetryTimer* retryTimer,
                       WindowHandle mainWindow, Typing typing, Sleep wait)
    : m_windows(windows),
      m_web(web),
      m_lock(lock),
      m_document(document),
      m_handled(handled),
      m_requests(requests),
      m_retryTimer(retryTimer),
      m_typing(std::move(typing)),
      m_wait(std::move(wait)),
      m_mainWindow(mainWindow) {}

void CAutoLogin::Wait(std::chrono::milliseconds ms) {
    if (m_wait)
        m_wait(ms);
    else
        std::this_thread::sleep_for(ms);
}

void CAutoLogin::TargetActivated(WindowHandle w) {
    const IWindowSystem& ws = m_windows;
    const WindowHandle top = ws.TopLevelWindow(w);
    if (!ws.IsWindow(top)) return;
    // Recorded before the filter below, so m_lastFocus can be the main window while m_lastTarget
    // keeps the last window that qualified.
    m_lastFocus = w;
    const bool typing = m_typing && m_typing();
    // Panels and docks take the place of the task bar: they are never targets.
    if (top == m_mainWindow || typing || ws.IsPanelOrDock(top)) return;
    m_lastTarget = w;
    AutoLoginCheck();
}

void CAutoLogin::AutoLoginCheck() {
    CGuard guard(m_guard);
    if (!guard.First()) return;
    const IWindowSystem& ws = m_windows;
    if (m_document.AutoLoginPaused() || m_document.BusyCount() != 0) return;
    // Taken from the member, so a timer retry checks the window that qualified last, not the one
    // that started the timer.
    const WindowHandle target = m_lastTarget;
    if (!ws.IsWindow(target)) return;
    const WindowHandle frame = ws.FrameWindow(target);
    if (!ws.IsWindow(frame) || ws.TopLevelWindow(target) == m_mainWindow) return;

    const std::optional<WindowHandle> browser = m_web ? m_web->BrowserWindowOf(target) : std::nullopt;
    if (browser)
        WebBranch(*browser);
    else
        ApplicationBranch(target, frame);
}

void CAutoLogin::WebBranch(WindowHandle browser) {
    // A browser already handled goes on only when it shows a page whose address is known and not
    // yet handled.
    if (m_handled.Contains(browser)) {
        const std::optional<WebPageState> shown = m_web->CurrentPage(browser);
        if (!shown || shown->address.empty() || m_handled.ContainsPage(browser, shown->address)) return;
    }
    const std::optional<WebPageState> page = m_web->CurrentPage(browser);
    if (!page || !page->complete) {
        // One pending retry is enough, as it runs the whole check again from the start.
        if (m_retryTimer && !m_retryTimer->IsRunning())
            m_retryTimer->Start(kAutoLoginRetryInterval, [this] { AutoLoginCheck(); });
        return;
    }

    uint32_t matched = 0;
    {
        // Access lasts only for this block, so the request is posted without the lock.
        CDbAccess access(m_lock);
        if (!access) return;
        CDbIterState state(kKindWeb);
        while (CPwdItem* item = access->Iterate(state)) {
            const auto* web = dynamic_cast<const CPwdWebItem*>(item);
            if (!web || !(web->Flags() & kEntryAutoLogin)) continue;
            const std::string address = web->PageAddress();
            const std::string title = web->PageTitle();
            if (address.empty() || title.empty()) continue;
            if (EqualsNoCase(address, page->address) && EqualsNoCase(title, page->title)) {
                matched = web->Id();
                access->TouchRecent(matched);
                break;
            }
        }
    }
    if (matched == 0) return;
    // The login handler extends the handled list once it has filled the page.
    m_document.RaiseBusy();
    // kReqBusyRaised goes with the RaiseBusy above, which must come first: AutoLoginCheck does
    // nothing while the busy count is not 0.
    m_requests.PostLoginRequest(
        login::MakeLoginRequest(browser, kKindWeb, matched, login::kReqBusyRaised | login::kReqAutomatic));
}

void CAutoLogin::ApplicationBranch(WindowHandle target, WindowHandle frame) {
    const IWindowSystem& ws = m_windows;
    if (m_handled.Contains(frame)) return;
    Wait(kAutoLoginSettleWait);

    const std::string programPath = WindowProgramPath(ws, frame);
    if (programPath.empty()) return;
    const std::string programName = ProgramFileName(programPath);
    const std::string title = WindowTitle(ws, frame);
    if (title.empty()) return;
    const std::string inputPath = WindowInputPath(ws, target);
    // A negative id ends the check before the database is searched.
    if (ControlIdText(ws, target).id < 0) return;
    // The two blocks differ only in the program part, file name or full path; each entry's
    // kEntryFullProgramPath flag picks the one it is compared with.
    const TargetBlock byName = BuildTargetBlock(kMatchAll, programName, title, inputPath);
    const TargetBlock byPath = BuildTargetBlock(kMatchAll, programPath, title, inputPath);

    uint32_t matched = 0;
    {
        CDbAccess access(m_lock);
        if (!access) return;
        CDbIterState state(kKindApp);
        while (CPwdItem* item = access->Iterate(state)) {
            const auto* app = dynamic_cast<const CPwdAppItem*>(item);
            if (!app || !(app->Flags() & kEntryAutoLogin)) continue;
            const uint16_t match = app->MatchFlags();
            // Both bits must be set: an entry that matches by title alone, or by program alone, is
            // too loose for automatic login and is skipped.
            if ((match & (kMatchProgramPath | kMatchWindowTitle)) != (kMatchProgramPath | kMatchWindowTitle)) continue;
            const TargetBlock& live = (app->Flags() & kEntryFullProgramPath) ? byPath : byName;
            if (TargetsMatch(match, app->TargetBlock(), live)) {
                matched = app->Id();
                access->TouchRecent(matched);
                break;
            }
        }
    }
    if (matched == 0) return;
    Wait(kAutoLoginPostWait);
    // Added only after a match, so a window without one is checked again at its next activation.
    // The frame is listed, but the request carries the target itself.
    m_handled.AddApplication(frame);
    m_document.RaiseBusy();
    m_requests.PostLoginRequest(
        login::MakeLoginRequest(target, kKindApp, matched, login::kReqBusyRaised | login::kReqAutomatic));
}

}  // namespace qk
