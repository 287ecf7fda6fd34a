/*
 * Turns X11 ClientMessage events into Qt signals on the receiving side and builds them on the
 * sending side. Both sides intern their atoms by name, and one X server gives the same name the
 * same number in each connection. The filter consumes an event whose type matches; the link first
 * lets a caller check that a window has a living owner, then posts a command to it.
 */
#include "app/X11Messages.h"

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <unistd.h>
#include <thread>

#include "hookmod/SharedArea.h"
#include "x11/XHandles.h"
#include "x11/XProperties.h"

namespace qk::app {

MessageAtoms InternMessageAtoms(Display* display) {
    MessageAtoms atoms;
    // Without a display the atoms stay 0, which X reserves for None.
    if (!display) return atoms;
    atoms.userFocus = static_cast<uint32_t>(XInternAtom(display, hook::kUserFocusMessageName, False));
    atoms.activity = static_cast<uint32_t>(XInternAtom(display, hook::kActivityMessageName, False));
    atoms.command = static_cast<uint32_t>(XInternAtom(display, kCommandMessageName, False));
    return atoms;
}

CX11MessageFilter::CX11MessageFilter(const MessageAtoms& atoms, QObject* parent) : QObject(parent), m_atoms(atoms) {}

bool CX11MessageFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The server sets the top bit on events sent with XSendEvent, so it is masked off: 0xA1 & 0x7F
    // is 0x21, a client message.
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->format != 32) return false;
    const uint32_t type = client->type;
    if (type == m_atoms.userFocus) {
        emit UserFocus(client->data.data32[0]);
        return true;
    }
    if (type == m_atoms.activity) {
        emit Activity();
        return true;
    }
    if (type == m_atoms.command) {
        emit Command(client->data.data32[0]);
        return true;
    }
    return false;
}

CX11InstanceLink::CX11InstanceLink(Display* display)
    : m_display(display), m_commandAtom(InternMessageAtoms(display).command) {}

bool CX11InstanceLink::WindowExists(uint32_t window) {
    if (!m_display || !x11::WindowExists(m_display, window)) return false;
    // The server keeps a killed client's windows until it has read its end;
    // the owner's process tells first. An unknown owner counts as alive.
    const pid_t owner = static_cast<pid_t>(x11::WindowProcessId(m_display, window));
    if (owner == 0) return true;
    // Signal 0 delivers nothing and only tests the process. EPERM means it exists under another
    // user. A window of this very process does not count.
    return owner != ::getpid() && (::kill(owner, 0) == 0 || errno == EPERM);
}

void CX11InstanceLink::PostCommand(uint32_t window, uint32_t command) {
    if (!m_display) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = m_commandAtom;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(command);
    // The window may vanish before the send, and Xlib's default handler ends the program on a
    // BadWindow error.
    x11::CXErrorTrap trap(m_display);
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XFlush(m_display);
    trap.Failed();
}

void CX11InstanceLink::Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace qk::app
