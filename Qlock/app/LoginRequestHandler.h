#pragma once
// Executes login requests: resolves the entry under the database lock, works
// on a detached copy, and types an application login or a note with the key
// engine or fills a web login with the web module. The request is owned here
// and freed when the handler returns.

#include <memory>

#include "app/LoginServices.h"
#include "login/LoginRequest.h"

namespace qk {
class CPwdItem;
class CPwdAppItem;
class CPwdWebItem;
class CPwdNoteItem;
}  // namespace qk

namespace qk::app {

class CLoginRequestHandler {
public:
    // `web` null: no browser support. `webPageTimeout` (seconds a new browser
    // window is waited for) is read at each use, so a changed setting counts.
    CLoginRequestHandler(CDbLock& lock, ILoginSender& keys, IWindowSystem& windows, IHandledWindows& handled,
                         IWebLogin* web, ILoginUi& ui, IProgramStarter& starter, IBusyCounter& busy,
                         const uint32_t& webPageTimeout)
        : m_lock(lock),
          m_keys(keys),
          m_windows(windows),
          m_handled(handled),
          m_web(web),
          m_ui(ui),
          m_starter(starter),
          m_busy(busy),
          m_webPageTimeout(webPageTimeout) {}

    void Handle(std::unique_ptr<login::LoginRequest> request);

private:
    // The working copy of an entry, found under the lock (recent-use
    // references resolved); null when the database is busy or the entry gone.
    std::unique_ptr<CPwdItem> CopyEntry(uint32_t kind, uint32_t id);
    void LogIntoApplication(WindowHandle target, std::unique_ptr<CPwdItem> entry, uint32_t requestFlags);
    void LogIntoWebPage(WindowHandle target, std::unique_ptr<CPwdItem> entry, uint32_t requestFlags);
    void TypeNote(WindowHandle target, const CPwdItem& note);
    // The page check of a web login; an automatic request checks again for a
    // few seconds, for a form the page inserts after loading.
    bool CheckPage(WindowHandle target, CPwdWebItem& entry, uint32_t check, std::string& address,
                   uint32_t requestFlags);
    WindowHandle StartProgramIfOther(WindowHandle target, const CPwdAppItem& entry);
    void AddHandledFrame(WindowHandle target);

    CDbLock& m_lock;
    ILoginSender& m_keys;
    IWindowSystem& m_windows;
    IHandledWindows& m_handled;
    IWebLogin* m_web;
    ILoginUi& m_ui;
    IProgramStarter& m_starter;
    IBusyCounter& m_busy;
    const uint32_t& m_webPageTimeout;
};

// Sender flags from request flags: 0x01 -> 0x08, 0x02 -> 0x10, 0x08 -> 0x02, 0x04 -> 0x04.
uint32_t SenderFlagsFromRequest(uint32_t requestFlags);

}  // namespace qk::app
