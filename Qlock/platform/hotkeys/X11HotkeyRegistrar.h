#pragma once
// Global hot keys on X11: each key is grabbed on the root window, once for
// every combination of the locks that must not matter (NumLock, CapsLock).
// A key that another client has grabbed makes the registration fail, as
// RegisterHotKey does when another program holds the key.
//
// Presses arrive through the connection's socket in Qt's event loop and are
// reported with their identifier.

#include <QObject>

#include <map>
#include <memory>

#include "options/HotkeyRegistrar.h"
#include "x11/XHandles.h"

class QSocketNotifier;

namespace qk {

class CX11HotkeyRegistrar final : public QObject, public IHotkeyRegistrar {
    Q_OBJECT
public:
    // Opens its own connection to $DISPLAY; without one every registration fails.
    explicit CX11HotkeyRegistrar(QObject* parent = nullptr);
    ~CX11HotkeyRegistrar() override;

    bool Register(int id, uint32_t modifiers, uint32_t virtualKey) override;
    bool Unregister(int id) override;

signals:
    void HotkeyPressed(int id);

private:
    struct Grab {
        unsigned keycode = 0;
        unsigned modifiers = 0;  // X modifier mask
    };
    void GrabAllLocks(const Grab& grab, bool grabIt);
    void ProcessEvents();
    void ScheduleQueuedEvents();

    x11::DisplayPtr m_display;
    Window m_root = None;
    unsigned m_numLockMask = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::map<int, Grab> m_grabs;
};

}  // namespace qk
