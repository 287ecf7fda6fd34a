#pragma once
// What the main view borrows from the application and the main frame for its
// whole life. Every pointer must outlive the view; a null std::function means
// the frame offers nothing there (the view then behaves as if the answer
// were empty: no last target window, box 1151 clear, empty search box, ...).

#include <QString>
#include <cstdint>
#include <functional>

#include "targets/WindowSystem.h"

class CDbLock;
class CPwdCipher;
class CQlkDoc;
class QAction;
class QMenu;

namespace qk {
class COptions;
class ResourceLibrary;
}
namespace qk::login {
class ILoginRequestSink;
}

namespace qk::ui {

struct ViewContext {
    CDbLock* lock = nullptr;
    CQlkDoc* document = nullptr;
    CPwdCipher* cipher = nullptr;                 // the size-only save of pane 3015
    COptions* options = nullptr;
    login::ILoginRequestSink* sink = nullptr;      // the main frame
    IWindowSystem* windows = nullptr;              // window picker, last target checks
    const ResourceLibrary* resources = nullptr;    // picker cursor, row icons; may be null
    // The window the last login went to (the frame records every focus report).
    std::function<WindowHandle()> lastTarget;
    // Dialog bar check box 1151 ("fill the password only").
    std::function<bool()> fillVariant1;
    // The dialog bar's search box text (command 1145); the view gives the
    // focus back through focusSearchBox afterwards.
    std::function<QString()> searchBoxText;
    std::function<void()> focusSearchBox;
    // The entry id the frame last stored from its login choice list (32864).
    std::function<uint32_t()> lastChosenLogin;
    // The first submenu of popup menu 130, built with the frame's command
    // actions, and the shared action of a command (for the quick-slot texts).
    std::function<QMenu*()> contextMenu;
    std::function<QAction*(uint32_t command)> commandAction;
};

}  // namespace qk::ui
