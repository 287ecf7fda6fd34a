#pragma once
// Small adapters between the program's parts: the window system as the
// settings applier sees the foreground window, the key engine's settings and
// the engine itself for the login handler, the handled windows list, the
// automatic login's retry timer on Qt's loop, and the "open" action for programs.

#include <QObject>
#include <QTimer>

#include "app/LoginServices.h"
#include "options/Options.h"
#include "options/SettingsApplier.h"
#include "sender/KeyEngine.h"
#include "targets/AutoLogin.h"
#include "targets/HandledWindows.h"

namespace qk::app {

class CForegroundAdapter final : public IForegroundWindow {
public:
    explicit CForegroundAdapter(IWindowSystem& windows) : m_windows(windows) {}
    uint32_t Foreground() const override { return m_windows.ForegroundWindow(); }
    bool Exists(uint32_t window) const override { return m_windows.IsWindow(window); }
    void SetForeground(uint32_t window) override { m_windows.SetForegroundWindow(window); }

private:
    IWindowSystem& m_windows;
};

// The key engine's settings, read from the options at every call.
class COptionsSenderSettings final : public sender::ISenderSettings {
public:
    explicit COptionsSenderSettings(const COptions& options) : m_options(options) {}
    sender::SenderSettings Current() const override { return {m_options.SendSpeed, m_options.SendAlwChkPwdField != 0}; }

private:
    const COptions& m_options;
};

class CKeyEngineSender final : public ILoginSender {
public:
    explicit CKeyEngineSender(sender::CKeyEngine& engine) : m_engine(engine) {}
    bool SendLogin(WindowHandle target, const sender::LoginRecord& record, uint32_t callFlags, uint32_t kind,
                   uint32_t& entryId) override {
        return m_engine.SendLogin(target, record, callFlags, kind, entryId);
    }

private:
    sender::CKeyEngine& m_engine;
};

class CHandledAdapter final : public IHandledWindows {
public:
    explicit CHandledAdapter(CHandledWindows& list) : m_list(list) {}
    bool Contains(WindowHandle w) override { return m_list.Contains(w); }
    void Record(WindowHandle w, const std::string& text) override { m_list.Record(w, text); }

private:
    CHandledWindows& m_list;
};

class CQtRetryTimer final : public QObject, public IRetryTimer {
public:
    CQtRetryTimer();
    bool IsRunning() const override { return m_timer.isActive(); }
    void Start(std::chrono::milliseconds interval, std::function<void()> fire) override;

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};

// Programs are started with the desktop's "open" action, as a document or
// address would be: the path is handed over as one argument, never through a shell.
class CProgramStarter final : public IProgramStarter {
public:
    bool Open(const std::string& path) override;
    void Sleep(uint32_t ms) override;
    void WaitServingEvents(uint32_t ms) override;
};

}  // namespace qk::app
