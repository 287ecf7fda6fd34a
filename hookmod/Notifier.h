#pragma once
// Sends the two notifications to the window that the shared area names.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "sharedarea/SharedArea.h"

namespace qk::hook {

class CNotifier {
public:
    explicit CNotifier(xcb_connection_t* connection) : m_connection(connection) {}

    // First parameter = the window that received the focus.
    void UserFocus(uint32_t window);
    // Pointer motion comes in hundreds per second; one message per interval
    // is all the inactivity timer needs.
    void Activity();

private:
    const SharedAreaLayout* ReadyArea();
    void Send(uint32_t messageAtom, uint32_t firstParam);

    xcb_connection_t* m_connection;
    std::unique_ptr<CSharedArea> m_area;
    const SharedAreaLayout* m_view = nullptr;
    std::chrono::steady_clock::time_point m_nextAreaTry{};
    std::chrono::steady_clock::time_point m_nextActivity{};
};

}  // namespace qk::hook
