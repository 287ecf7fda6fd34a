#pragma once
// Global hot keys on X11: each key is grabbed on the root window, once for
// every combination of the locks that must not matter (NumLock, CapsLock).
// A key that another client has grabbed makes the registration fail, as
// RegisterHotKey does when another program holds the key.
//
// Presses arrive through the connection's socket in Qt's event loop and are
// reported with their identifier, once per press: the server's repeats of a
// held key are not. Keys are grabbed by keysym: when the keyboard layout
// changes they are grabbed again on their new keycodes.

#include <QObject>

#include <map>
#include <memory>
#include <set>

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
        uint32_t virtualKey = 0;
        unsigned keycode = 0;
        unsigned modifiers = 0;  // X modifier mask
    };
    // False when another client holds the combination.
    bool GrabAllLocks(const Grab& grab);
    void UngrabAllLocks(const Grab& grab);
    unsigned KeycodeOf(uint32_t virtualKey) const;
    // A new keyboard layout moves keys to other keycodes: grab them there.
    void RegrabAfterMappingChange(XMappingEvent& event);
    void ProcessEvents();
    void ScheduleQueuedEvents();

    x11::DisplayPtr m_display;
    Window m_root = None;
    unsigned m_numLockMask = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::map<int, Grab> m_grabs;
    std::set<unsigned> m_held;  // keycodes of hot keys pressed and not yet released
};

}  // namespace qk
