#pragma once
// What the main view borrows for its whole life: the database lock, the
// document, the options, the frame as the sink of its login requests, the
// window system, and the frame's answers as one IViewHost. The constructor
// takes every part that must exist, so a view cannot be built without one;
// the resource library may be missing (no row icons, no picker cursor).

#include <QString>
#include <cstdint>

#include "targets/WindowSystem.h"

class QAction;
class QMenu;

namespace qk {
class CDbLock;
class CQlkDoc;
class COptions;
class ResourceLibrary;
}  // namespace qk
namespace qk::login {
class ILoginRequestSink;
}

namespace qk::ie {
class IBrowserAutomation;
}
namespace qk::ui {

// What the view asks of the window that hosts it.
class IViewHost {
public:
    virtual ~IViewHost() = default;
    // The window the last login went to (the automatic login follows every focus report).
    virtual WindowHandle LastTargetWindow() const = 0;
    // Dialog bar check box 1151 ("fill the password only").
    virtual bool FillVariant1() const = 0;
    // The dialog bar's search box (command 1145); the view gives it the focus back afterwards.
    virtual QString SearchBoxText() const = 0;
    virtual void FocusSearchBox() = 0;
    // The entry the frame last stored from its login choice list (32864); 0 when none.
    virtual uint32_t LastChosenLogin() const = 0;
    // The first submenu of popup menu 130, built with the frame's command actions.
    virtual QMenu* ContextMenu() = 0;
    // The shared action of a command (for the quick-slot texts); null when none.
    virtual QAction* CommandAction(uint32_t command) = 0;
};

struct ViewContext {
    ViewContext(CDbLock& lock, CQlkDoc& document, COptions& options, login::ILoginRequestSink& sink,
                IWindowSystem& windows, IViewHost& host, const ResourceLibrary* resources = nullptr)
        : lock(&lock),
          document(&document),
          options(&options),
          sink(&sink),
          windows(&windows),
          host(&host),
          resources(resources) {}

    // None of these is null.
    CDbLock* lock;
    CQlkDoc* document;
    COptions* options;
    login::ILoginRequestSink* sink;  // the main frame
    IWindowSystem* windows;          // window picker, last target checks
    IViewHost* host;
    const ResourceLibrary* resources;           // picker cursor, row icons; may be null
    ie::IBrowserAutomation* browser = nullptr;  // web pages are read through it; may be null
};

}  // namespace qk::ui
