#include "Notifier.h"

namespace qk::hook {

namespace {
constexpr auto kActivityInterval = std::chrono::milliseconds(100);
// While no instance has published the area, look for it at most this often.
constexpr auto kAreaRetry = std::chrono::milliseconds(250);
}  // namespace

const SharedAreaLayout* CNotifier::ReadyArea() {
    if (!m_view) {
        const auto now = std::chrono::steady_clock::now();
        if (now < m_nextAreaTry) return nullptr;
        m_nextAreaTry = now + kAreaRetry;
        m_area = CSharedArea::OpenExisting();
        m_view = m_area ? m_area->MapForReading() : nullptr;
    }
    return m_view && IsReady(*m_view) ? m_view : nullptr;
}

void CNotifier::Send(uint32_t messageAtom, uint32_t firstParam) {
    const SharedAreaLayout* area = ReadyArea();
    if (!area || area->notifyWindow == 0 || messageAtom == 0) return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = area->notifyWindow;
    event.type = messageAtom;
    event.data.data32[0] = firstParam;
    // A closed main window answers BadWindow as an event of ours, which is dropped.
    xcb_send_event(m_connection, 0, area->notifyWindow, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(m_connection);
}

void CNotifier::UserFocus(uint32_t window) {
    if (const SharedAreaLayout* area = ReadyArea()) Send(area->userFocusMessage, window);
}

void CNotifier::Activity() {
    const auto now = std::chrono::steady_clock::now();
    if (now < m_nextActivity) return;
    if (const SharedAreaLayout* area = ReadyArea()) {
        m_nextActivity = now + kActivityInterval;
        Send(area->activityMessage, 0);
    }
}

}  // namespace qk::hook
