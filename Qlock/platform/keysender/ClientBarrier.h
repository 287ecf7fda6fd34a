#pragma once
// Waits until the program with the keyboard focus has read every event sent
// to it so far. X has no such request; the EWMH ping does it: a client answers
// _NET_WM_PING when it reads it, and it reads its events in order, so the
// answer means the key events queued before the ping have been handled, with
// the keyboard map that was current for them.

#include <chrono>

#include "x11/XHandles.h"

namespace qk::keysender {

class CClientBarrier {
public:
    // Clients answer within milliseconds when idle, but a busy machine can
    // hold one back far longer, and remapping a key before the client has
    // read its earlier presses types the wrong character. Only a client that
    // offers the ping is waited for, so the long bound costs nothing else.
    static constexpr std::chrono::milliseconds kTimeout{2000};

    // Opens a connection of its own, so the pings' answers queue nowhere else.
    CClientBarrier();
    // The server must already hold the events (the sender has synced). True
    // when the focused program answered; false when it offers no ping or did
    // not answer in time.
    bool Wait();

private:
    Window FocusedClient() const;

    x11::DisplayPtr m_display;
    Atom m_protocols = None;
    Atom m_ping = None;
    Atom m_state = None;
    long m_serial = 0;
};

}  // namespace qk::keysender
