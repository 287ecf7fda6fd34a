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

namespace qk {
class CDbLock;
class CPwdDatabase;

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
    // When it fires it stops itself and calls `fire` (which runs the check again).
    virtual void Start(std::chrono::milliseconds interval, std::function<void()> fire) = 0;
};

class CAutoLogin {
public:
    using Typing = std::function<bool()>;
    using Sleep = std::function<void(std::chrono::milliseconds)>;

    // `web` null: no browser support, every window is an application's.
    // `handled` is shared with the login-request handler, which records the
    // windows it logged into. `typing` says whether the key engine is typing
    // now (empty: never); `wait` blocks the user-interface thread (empty:
    // std::this_thread::sleep_for).
    CAutoLogin(const IWindowSystem& windows, IWebPageSource* web, CDbLock& lock, IAutoLoginDocument& document,
               CHandledWindows& handled, login::ILoginRequestSink& requests, IRetryTimer* retryTimer,
               WindowHandle mainWindow, Typing typing = {}, Sleep wait = {});

    void SetMainWindow(WindowHandle w) { m_mainWindow = w; }
    // The hook library reported that w received the focus.
    void TargetActivated(WindowHandle w);
    // Matches the last target window against the logins marked for
    // automatic login (command 1500, and again while a page loads).
    void AutoLoginCheck();

    WindowHandle LastTargetWindow() const { return m_lastTarget; }
    WindowHandle LastFocusWindow() const { return m_lastFocus; }
    CHandledWindows& HandledWindows() { return m_handled; }

private:
    void WebBranch(WindowHandle browser);
    void ApplicationBranch(WindowHandle target, WindowHandle frame);
    void Wait(std::chrono::milliseconds ms);

    const IWindowSystem& m_windows;
    IWebPageSource* m_web;
    CDbLock& m_lock;
    IAutoLoginDocument& m_document;
    CHandledWindows& m_handled;
    login::ILoginRequestSink& m_requests;
    IRetryTimer* m_retryTimer;
    Typing m_typing;
    Sleep m_wait;
    WindowHandle m_mainWindow;
    WindowHandle m_lastTarget = 0;
    WindowHandle m_lastFocus = 0;
    int m_guard = 0;
};

}  // namespace qk
