#include "hotkeys/X11HotkeyRegistrar.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include "x11/VirtualKeyKeysyms.h"

namespace qk {

namespace {

// The modifier bit that carries NumLock differs between keymaps.
unsigned NumLockMask(Display* d) {
    unsigned mask = 0;
    const KeyCode numLock = XKeysymToKeycode(d, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(d);
    if (!map) return 0;
    for (int mod = 0; mod < 8 && numLock != 0; ++mod)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (map->modifiermap[mod * map->max_keypermod + k] == numLock) mask = 1u << mod;
    XFreeModifiermap(map);
    return mask;
}

unsigned XModifiers(uint32_t modifiers) {
    return ((modifiers & kHotkeyModControl) ? ControlMask : 0u) | ((modifiers & kHotkeyModAlt) ? Mod1Mask : 0u) |
           ((modifiers & kHotkeyModShift) ? ShiftMask : 0u);
}

}  // namespace

CX11HotkeyRegistrar::CX11HotkeyRegistrar(QObject* parent) : QObject(parent), m_display(XOpenDisplay(nullptr)) {
    if (!m_display) return;
    m_root = DefaultRootWindow(m_display.get());
    m_numLockMask = NumLockMask(m_display.get());
    // A held key then repeats as presses alone, and its one release ends it
    // (every X.Org server has XKB; without it each repeat counts as a press).
    XkbSetDetectableAutoRepeat(m_display.get(), True, nullptr);
    m_notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(m_display.get()), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &CX11HotkeyRegistrar::ProcessEvents);
}

CX11HotkeyRegistrar::~CX11HotkeyRegistrar() {
    m_notifier.reset();
    if (m_display)
        for (const auto& [id, grab] : m_grabs) UngrabAllLocks(grab);
}

unsigned CX11HotkeyRegistrar::KeycodeOf(uint32_t virtualKey) const {
    const KeySym keysym = x11::VirtualKeyToKeysym(virtualKey);
    return keysym == NoSymbol ? 0 : XKeysymToKeycode(m_display.get(), keysym);
}

bool CX11HotkeyRegistrar::GrabAllLocks(const Grab& grab) {
    bool taken = false;
    {
        // Another client's grab of the same combination answers BadAccess.
        x11::CXErrorTrap trap(m_display.get());
        for (unsigned locks : {0u, unsigned(LockMask), m_numLockMask, m_numLockMask | unsigned(LockMask)})
            XGrabKey(m_display.get(), int(grab.keycode), grab.modifiers | locks, m_root, False, GrabModeAsync,
                     GrabModeAsync);
        taken = trap.Failed();
    }
    if (taken) UngrabAllLocks(grab);
    ScheduleQueuedEvents();
    return !taken;
}

void CX11HotkeyRegistrar::UngrabAllLocks(const Grab& grab) {
    if (grab.keycode == 0) return;  // keycode 0 is AnyKey: it would release every grab of ours
    for (unsigned locks : {0u, unsigned(LockMask), m_numLockMask, m_numLockMask | unsigned(LockMask)})
        XUngrabKey(m_display.get(), int(grab.keycode), grab.modifiers | locks, m_root);
    XFlush(m_display.get());
}

bool CX11HotkeyRegistrar::Register(int id, uint32_t modifiers, uint32_t virtualKey) {
    if (!m_display) return false;
    const Grab grab{virtualKey, KeycodeOf(virtualKey), XModifiers(modifiers)};
    if (grab.keycode == 0) return false;
    for (const auto& [otherId, other] : m_grabs)
        if (otherId != id && other.keycode == grab.keycode && other.modifiers == grab.modifiers)
            return false;  // one combination, one hot key
    Unregister(id);
    if (!GrabAllLocks(grab)) return false;
    m_grabs[id] = grab;
    return true;
}

bool CX11HotkeyRegistrar::Unregister(int id) {
    const auto it = m_grabs.find(id);
    if (it == m_grabs.end()) return false;
    UngrabAllLocks(it->second);
    m_grabs.erase(it);
    return true;
}

void CX11HotkeyRegistrar::ScheduleQueuedEvents() {
    // Replies read by XSync can leave events in Xlib's queue with nothing
    // left on the socket to wake the notifier.
    if (m_display && QLength(m_display.get()) > 0)
        QMetaObject::invokeMethod(this, &CX11HotkeyRegistrar::ProcessEvents, Qt::QueuedConnection);
}

void CX11HotkeyRegistrar::ProcessEvents() {
    const unsigned relevant = ControlMask | Mod1Mask | ShiftMask;
    while (m_display && XPending(m_display.get()) > 0) {
        XEvent event;
        XNextEvent(m_display.get(), &event);
        if (event.type == MappingNotify) {
            RegrabAfterMappingChange(event.xmapping);
            continue;
        }
        if (event.type == KeyRelease) {
            m_held.erase(event.xkey.keycode);
            continue;
        }
        if (event.type != KeyPress) continue;
        // A held key repeats: the hot key acts once per press.
        if (!m_held.insert(event.xkey.keycode).second) continue;
        for (const auto& [id, grab] : m_grabs) {
            if (grab.keycode == event.xkey.keycode && grab.modifiers == (event.xkey.state & relevant)) {
                emit HotkeyPressed(id);
                break;
            }
        }
    }
}

void CX11HotkeyRegistrar::RegrabAfterMappingChange(XMappingEvent& event) {
    if (event.request != MappingKeyboard && event.request != MappingModifier) return;
    XRefreshKeyboardMapping(&event);
    for (auto& [id, grab] : m_grabs) UngrabAllLocks(grab);
    m_numLockMask = NumLockMask(m_display.get());
    for (auto& [id, grab] : m_grabs) {
        // A key the new layout lacks, or one another client took meanwhile,
        // stays registered and silent until the next layout change.
        grab.keycode = KeycodeOf(grab.virtualKey);
        if (grab.keycode != 0) GrabAllLocks(grab);
    }
}

}  // namespace qk
