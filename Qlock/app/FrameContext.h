#pragma once
// What the main frame borrows from the application object for its whole life.

#include <functional>
#include <utility>

#include "targets/WindowSystem.h"

class CDbLock;

namespace qk {
class ResourceLibrary;
}
namespace qk::sender {
class IKeyOutput;
}

namespace qk {
class CCommandTable;
class COptions;
}

namespace qk::app {

class IClock;
class IFrameDocument;
class CLoginMenu;
class CLoginTreeChooser;
class IHandledWindows;
class IWebLogin;
class IProgramStarter;
class ILoginSender;

struct FrameContext {
    COptions* options = nullptr;
    CDbLock* lock = nullptr;
    IFrameDocument* document = nullptr;
    const CCommandTable* application = nullptr;  // the application object's commands
    IWindowSystem* windows = nullptr;
    const ResourceLibrary* resources = nullptr;
    const IClock* clock = nullptr;
    CLoginMenu* loginMenu = nullptr;
    ILoginSender* keys = nullptr;            // null while no key engine is attached
    sender::IKeyOutput* keyOutput = nullptr;  // for waiting until held keys are released
    IHandledWindows* handled = nullptr;
    IWebLogin* web = nullptr;
    IProgramStarter* starter = nullptr;
    const CLoginTreeChooser* loginChooser = nullptr;
    // Caps Lock and Num Lock as the keyboard shows them; empty: unknown.
    std::function<std::pair<bool, bool>()> lockIndicators;
};

}  // namespace qk::app
