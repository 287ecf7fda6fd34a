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
    // Clients that answer do so within milliseconds; Qt 6.4 programs do not
    // answer at all, so a long wait only costs time.
    static constexpr std::chrono::milliseconds kTimeout{20};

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
