#pragma once
// What the login-request handler works through: the key engine, the web
// module, the handled windows, the dialogs, the program starter and the
// document's busy counter.

#include <cstdint>
#include <optional>
#include <string>

#include "targets/WindowSystem.h"

namespace qk {
class CDbLock;
class CPwdWebItem;
}  // namespace qk

namespace qk::sender {
struct LoginRecord;
}

namespace qk::app {

// The handled windows list of the automatic login: a window (or a page in a
// browser window) is logged into automatically only once.
class IHandledWindows {
public:
    virtual ~IHandledWindows() = default;
    virtual bool Contains(WindowHandle w) = 0;
    // Adds (w, text); an existing pair for w takes the new text.
    virtual void Record(WindowHandle w, const std::string& text) = 0;
};

// The keystroke sender (the key engine) as the handler uses it.
class ILoginSender {
public:
    virtual ~ILoginSender() = default;
    // entryId: in, the login to preselect in the confirmation dialog; out, 0
    // or another login the user chose there. False when nothing was typed.
    virtual bool SendLogin(WindowHandle target, const sender::LoginRecord& record, uint32_t callFlags, uint32_t kind,
                           uint32_t& entryId) = 0;
};

// The web module as the handler uses it.
class IWebLogin {
public:
    virtual ~IWebLogin() = default;
    struct Plan {
        uint32_t options = 0;  // 0xFFFFFFFF: do not fill
        bool openNewWindow = false;
        bool clearTarget = false;  // the request's target window is dropped
    };
    virtual Plan FillPlan(const CPwdWebItem& entry, uint32_t requestFlags) = 0;
    // Address of the page the browser window shows; nullopt when unreadable.
    virtual std::optional<std::string> PageAddress(WindowHandle browser) = 0;
    // A new browser window on the address, waited for `attempts` seconds; 0 on failure.
    virtual WindowHandle OpenBrowser(const std::string& address, uint32_t attempts) = 0;
    // Checks (options with 0x0400) or fills the page; `options` comes back
    // with the out bits, `address` with the live address.
    virtual bool SetPageContent(WindowHandle browser, CPwdWebItem& entry, uint32_t& options, std::string& address) = 0;
    // Presses the submit keys (Tab, then Enter) on the page through the
    // browser's own protocol; false when this browser cannot take them so.
    virtual bool PressSubmitKeys(WindowHandle) { return false; }
};

// The dialogs and window moves of the handler.
class ILoginUi {
public:
    virtual ~ILoginUi() = default;
    virtual void BringMainWindowForward() = 0;
    virtual void ShowMessage(uint32_t stringId) = 0;
    // The login tree dialog: logins of `kind`, `preselected` chosen; nullopt on cancel.
    virtual std::optional<uint32_t> ChooseLogin(WindowHandle owner, uint32_t kind, uint32_t preselected) = 0;
};

// Starting a program with the system's "open" action.
class IProgramStarter {
public:
    virtual ~IProgramStarter() = default;
    virtual bool Open(const std::string& path) = 0;
    virtual void Sleep(uint32_t ms) = 0;
    // A wait during which the program goes on answering (hot keys, repaints,
    // other requests), for waits on another program that may be long.
    virtual void WaitServingEvents(uint32_t ms) { Sleep(ms); }
};

class IBusyCounter {
public:
    virtual ~IBusyCounter() = default;
    virtual void LowerBusy() = 0;
};

}  // namespace qk::app
