#pragma once
// Following the user's focus through other programs, and the automatic login:
// a focused window whose program and title (application logins) or page
// (web logins) match an entry marked for automatic login gets a login
// request, once per window or page.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "login/LoginRequest.h"
#include "targets/HandledWindows.h"
#include "targets/WebPageSource.h"
#include "targets/WindowSystem.h"

class CDbLock;
class CPwdDatabase;

namespace qk {

// Waits of the application branch.
inline constexpr std::chrono::milliseconds kAutoLoginSettleWait{150};
inline constexpr std::chrono::milliseconds kAutoLoginPostWait{300};
// The retry timer while a browser page is still loading.
inline constexpr std::chrono::milliseconds kAutoLoginRetryInterval{500};

// What the automatic login needs of the document (the database lock and the
// busy counters live there).
class IAutoLoginDocument {
public:
    virtual ~IAutoLoginDocument() = default;
    virtual bool AutoLoginPaused() const = 0;
    virtual int BusyCount() const = 0;
    virtual void RaiseBusy() = 0;
};

// The one-shot retry timer; the main frame runs it on its event loop.
class IRetryTimer {
public:
    virtual ~IRetryTimer() = default;
    virtual bool IsRunning() const = 0;
    // When it fires it stops itself and calls `fire` (which sends command 1500 again).
    virtual void Start(std::chrono::milliseconds interval, std::function<void()> fire) = 0;
};

struct AutoLoginServices {
    IWindowSystem* windows = nullptr;
    IWebPageSource* web = nullptr;  // null: no browser support, every window is an application's
    CDbLock* lock = nullptr;
    IAutoLoginDocument* document = nullptr;
    login::ILoginRequestSink* requests = nullptr;
    IRetryTimer* retryTimer = nullptr;
    // Whether the key engine is typing now.
    std::function<bool()> keyEngineBusy;
    // Sends the main window command 1500; empty: AutoLoginCheck runs directly.
    std::function<void()> sendAutoLoginCommand;
    // Blocking wait on the user-interface thread; empty: std::this_thread::sleep_for.
    std::function<void(std::chrono::milliseconds)> wait;
};

class CAutoLogin {
public:
    CAutoLogin(const AutoLoginServices& services, WindowHandle mainWindow);

    void SetMainWindow(WindowHandle w) { m_mainWindow = w; }
    // The hook library reported that w received the focus.
    void TargetActivated(WindowHandle w);
    // Document command 1500.
    void AutoLoginCheck();

    WindowHandle LastTargetWindow() const { return m_lastTarget; }
    WindowHandle LastFocusWindow() const { return m_lastFocus; }
    CHandledWindows& HandledWindows() { return m_handled; }

private:
    void SendAutoLoginCommand();
    void WebBranch(WindowHandle browser);
    void ApplicationBranch(WindowHandle target, WindowHandle frame);
    void Wait(std::chrono::milliseconds ms);

    AutoLoginServices m_s;
    WindowHandle m_mainWindow;
    WindowHandle m_lastTarget = 0;
    WindowHandle m_lastFocus = 0;
    CHandledWindows m_handled;
    int m_guard = 0;
};

}  // namespace qk
