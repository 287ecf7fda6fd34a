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
    explicit CGuard(int& counter) : m_counter(counter), m_first(m_counter++ == 0) {}
    ~CGuard() { --m_counter; }
    bool First() const { return m_first; }

private:
    int& m_counter;
    bool m_first;
};

}  // namespace

CAutoLogin::CAutoLogin(const AutoLoginServices& services, WindowHandle mainWindow)
    : m_s(services), m_mainWindow(mainWindow), m_handled(*services.windows)
{
}

void CAutoLogin::Wait(std::chrono::milliseconds ms)
{
    if (m_s.wait)
        m_s.wait(ms);
    else
        std::this_thread::sleep_for(ms);
}

void CAutoLogin::TargetActivated(WindowHandle w)
{
    const IWindowSystem& ws = *m_s.windows;
    const WindowHandle top = ws.TopLevelWindow(w);
    if (!ws.IsWindow(top))
        return;
    m_lastFocus = w;
    const bool typing = m_s.keyEngineBusy && m_s.keyEngineBusy();
    // Panels and docks take the place of the task bar: they are never targets.
    if (top == m_mainWindow || typing || ws.IsPanelOrDock(top))
        return;
    m_lastTarget = w;
    SendAutoLoginCommand();
}

void CAutoLogin::SendAutoLoginCommand()
{
    if (m_s.sendAutoLoginCommand)
        m_s.sendAutoLoginCommand();
    else
        AutoLoginCheck();
}

void CAutoLogin::AutoLoginCheck()
{
    CGuard guard(m_guard);
    if (!guard.First())
        return;
    const IWindowSystem& ws = *m_s.windows;
    if (m_s.document && (m_s.document->AutoLoginPaused() || m_s.document->BusyCount() != 0))
        return;
    const WindowHandle target = m_lastTarget;
    if (!ws.IsWindow(target))
        return;
    const WindowHandle frame = ws.FrameWindow(target);
    if (!ws.IsWindow(frame) || ws.TopLevelWindow(target) == m_mainWindow)
        return;

    const std::optional<WindowHandle> browser = m_s.web ? m_s.web->BrowserWindowOf(target) : std::nullopt;
    if (browser)
        WebBranch(*browser);
    else
        ApplicationBranch(target, frame);
}

void CAutoLogin::WebBranch(WindowHandle browser)
{
    if (m_handled.Contains(browser)) {
        const std::optional<WebPageState> shown = m_s.web->CurrentPage(browser);
        if (!shown || shown->address.empty() || m_handled.ContainsPage(browser, shown->address))
            return;
    }
    const std::optional<WebPageState> page = m_s.web->CurrentPage(browser);
    if (!page || !page->complete) {
        if (m_s.retryTimer && !m_s.retryTimer->IsRunning())
            m_s.retryTimer->Start(kAutoLoginRetryInterval, [this] { SendAutoLoginCommand(); });
        return;
    }

    uint32_t matched = 0;
    {
        CDbAccess access(*m_s.lock);
        if (!access)
            return;
        CDbIterState state(kKindWeb);
        while (CPwdItem* item = access->Iterate(state)) {
            const auto* web = dynamic_cast<const CPwdWebItem*>(item);
            if (!web || !(web->Flags() & kEntryAutoLogin))
                continue;
            const std::string address = web->PageAddress();
            const std::string title = web->PageTitle();
            if (address.empty() || title.empty())
                continue;
            if (EqualsNoCase(address, page->address) && EqualsNoCase(title, page->title)) {
                matched = web->Id();
                access->TouchRecent(matched);
                break;
            }
        }
    }
    if (matched == 0)
        return;
    // The login handler extends the handled list once it has filled the page.
    m_s.document->RaiseBusy();
    m_s.requests->PostLoginRequest(login::MakeLoginRequest(browser, kKindWeb, matched, login::kReqBusyRaised));
}

void CAutoLogin::ApplicationBranch(WindowHandle target, WindowHandle frame)
{
    const IWindowSystem& ws = *m_s.windows;
    if (m_handled.Contains(frame))
        return;
    Wait(kAutoLoginSettleWait);

    const std::string programPath = WindowProgramPath(ws, frame);
    if (programPath.empty())
        return;
    const std::string programName = ProgramFileName(programPath);
    const std::string title = WindowTitle(ws, frame);
    if (title.empty())
        return;
    const std::string inputPath = WindowInputPath(ws, target);
    if (ControlIdText(ws, target).id < 0)
        return;
    const TargetBlock byName = BuildTargetBlock(kMatchAll, programName, title, inputPath);
    const TargetBlock byPath = BuildTargetBlock(kMatchAll, programPath, title, inputPath);

    uint32_t matched = 0;
    {
        CDbAccess access(*m_s.lock);
        if (!access)
            return;
        CDbIterState state(kKindApp);
        while (CPwdItem* item = access->Iterate(state)) {
            const auto* app = dynamic_cast<const CPwdAppItem*>(item);
            if (!app || !(app->Flags() & kEntryAutoLogin))
                continue;
            const uint16_t match = app->MatchFlags();
            if ((match & (kMatchProgramPath | kMatchWindowTitle)) != (kMatchProgramPath | kMatchWindowTitle))
                continue;
            const TargetBlock& live = (app->Flags() & kEntryFullProgramPath) ? byPath : byName;
            if (TargetsMatch(match, app->TargetBlock(), live)) {
                matched = app->Id();
                access->TouchRecent(matched);
                break;
            }
        }
    }
    if (matched == 0)
        return;
    Wait(kAutoLoginPostWait);
    m_handled.AddApplication(frame);
    m_s.document->RaiseBusy();
    m_s.requests->PostLoginRequest(login::MakeLoginRequest(target, kKindApp, matched, login::kReqBusyRaised));
}

}  // namespace qk
