#pragma once
// The login request: every way of using a login (view commands, quick slots,
// the tray's login menu, the automatic login) ends in one of these records,
// posted to the main frame, which owns it from then on and frees it after the
// login ran. The record keeps its 20-byte shape: the handler ignores any
// request whose size field is not 20.

#include <cstdint>
#include <memory>

#include "targets/WindowSystem.h"

namespace qk::login {

// Request flags.
inline constexpr uint32_t kReqPasswordOnly = 0x01;
inline constexpr uint32_t kReqUserNameOnly = 0x02;
inline constexpr uint32_t kReqCheckFieldIfOption = 0x04;
inline constexpr uint32_t kReqNoConfirmation = 0x08;
inline constexpr uint32_t kReqWebOpenNewWindow = 0x10;  // web: a new browser window on the stored address
inline constexpr uint32_t kReqWebNoNewWindow = 0x20;    // web: never a new browser window
inline constexpr uint32_t kReqStartProgram = 0x40;      // app: start the program; web: open the stored address
inline constexpr uint32_t kReqBusyRaised = 0x80;        // the poster raised the document's busy counter
inline constexpr uint32_t kReqAutomatic = 0x100;        // posted by the automatic login, not asked for by the user

inline constexpr uint32_t kLoginRequestSize = 20;

struct LoginRequest {
    uint32_t size = kLoginRequestSize;
    uint32_t target = 0;  // X11 window id; 0 lets a web login open its own browser
    uint32_t kind = 0;    // 256, 512, 1024 or 2048 (a recent-use reference)
    uint32_t id = 0;      // entry id
    uint32_t flags = 0;
};
static_assert(sizeof(LoginRequest) == kLoginRequestSize);

inline std::unique_ptr<LoginRequest> MakeLoginRequest(WindowHandle target, uint32_t kind, uint32_t id, uint32_t flags) {
    auto r = std::make_unique<LoginRequest>();
    r->target = static_cast<uint32_t>(target);
    r->kind = kind;
    r->id = id;
    r->flags = flags;
    return r;
}

// Where requests are posted: the main frame. Posting returns at once; the
// request runs later on the user-interface thread, after the poster's own
// handler has returned. A poster that sets kReqBusyRaised has raised the
// document's busy counter; the handler lowers it on every path.
class ILoginRequestSink {
public:
    virtual ~ILoginRequestSink() = default;
    virtual void PostLoginRequest(std::unique_ptr<LoginRequest> request) = 0;
};

}  // namespace qk::login
