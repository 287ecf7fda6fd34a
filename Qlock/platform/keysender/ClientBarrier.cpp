/*
 * Sends a ping to the focused client and waits for its answer on a connection of its own. Wait()
 * finds the client by walking up from the focus window, selects the root events that bring the
 * answer, sends the ping, then reads events until the answer or the deadline. The selection is
 * undone on each way out after it was made.
 */
#include "keysender/ClientBarrier.h"

#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>

namespace qk::keysender {

CClientBarrier::CClientBarrier() : m_display(XOpenDisplay(nullptr)) {
    if (!m_display) return;
    m_protocols = XInternAtom(m_display.get(), "WM_PROTOCOLS", False);
    m_ping = XInternAtom(m_display.get(), "_NET_WM_PING", False);
    m_state = XInternAtom(m_display.get(), "WM_STATE", False);
}

Window CClientBarrier::FocusedClient() const {
    Display* d = m_display.get();
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    // A window can vanish during the walk; without the trap, Xlib's default error handler would
    // end the program.
    x11::CXErrorTrap trap(d);
    // From the focus up to the managed client window, which speaks the protocols.
    for (Window w = focus; w != None && w != PointerRoot && !trap.Failed();) {
        Atom* atoms = nullptr;
        int count = 0;
        if (XGetWMProtocols(d, w, &atoms, &count)) {
            x11::XPtr<Atom> owned(atoms);
            if (std::find(atoms, atoms + count, m_ping) != atoms + count) return w;
        }
        Window root = None, parent = None, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &n)) break;
        x11::XPtr<Window> ownedChildren(children);
        // The window just below the root was the last candidate, so no client here offers the
        // ping.
        if (parent == root) break;
        w = parent;
    }
    return None;
}

bool CClientBarrier::Wait() {
    if (!m_display) return false;
    Display* d = m_display.get();
    const Window client = FocusedClient();
    if (client == None) return false;
    const Window root = DefaultRootWindow(d);
    // Answers go to the root with the notify masks: GTK and most toolkits
    // send with SubstructureNotify, Qt with StructureNotify.
    XSelectInput(d, root, StructureNotifyMask | SubstructureNotifyMask);

    // The serial goes where the timestamp would; the client sends it back as it is.
    const long token = 0x51000000 + (++m_serial & 0xFFFFFF);
    XEvent ping{};
    ping.xclient.type = ClientMessage;
    ping.xclient.window = client;
    ping.xclient.message_type = m_protocols;
    ping.xclient.format = 32;
    ping.xclient.data.l[0] = static_cast<long>(m_ping);
    ping.xclient.data.l[1] = token;
    ping.xclient.data.l[2] = static_cast<long>(client);
    {
        x11::CXErrorTrap trap(d);
        XSendEvent(d, client, False, NoEventMask, &ping);
        if (trap.Failed()) {
            XSelectInput(d, root, NoEventMask);
            return false;
        }
    }
    XFlush(d);

    bool answered = false;
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (!answered) {
        while (!answered && XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            // The token must match too, so a late answer to an earlier ping is not taken for this
            // one.
            answered = e.type == ClientMessage && e.xclient.message_type == m_protocols &&
                       static_cast<Atom>(e.xclient.data.l[0]) == m_ping && e.xclient.data.l[1] == token;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (answered || left.count() <= 0) break;
        // Polling is right only once XPending has found nothing: events already in Xlib's queue
        // would not wake the socket. The time left is computed anew in each round, so unrelated
        // events do not extend the deadline.
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left.count()));
    }
    XSelectInput(d, root, NoEventMask);
    XSync(d, True);  // drop what the selection let in
    return answered;
}

}  // namespace qk::keysender
