/*
 * Watches one X display from a thread of its own and reports focus changes and user activity
 * through CNotifier. The first Install starts the thread and waits until Run has connected or
 * failed; removing the last hook stops it through an eventfd. Callers and thread share only the
 * atomic enabled flags, the start result and that descriptor, while the mutex orders the callers
 * among themselves. The thread serves all three hook kinds and looks at the flags for each event,
 * so a second hook needs no restart. CFocusTracker belongs to the thread alone.
 */
#include "EventSource.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xinput.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Notifier.h"
#include "common/c_ptr.h"

namespace qk::hook {

namespace {

using ConnectionPtr = CPtr<xcb_connection_t, xcb_disconnect>;

// Replies and errors from XCB are malloc'ed and belong to the caller; this frees them on every way
// out of a function. The type is deduced, so callers need not name it.
template <class Reply>
CPtr<Reply, std::free> Owned(Reply* reply) {
    return CPtr<Reply, std::free>(reply);
}

// The 0 is only_if_exists: the atom is created when nobody has interned it yet, so it also matches
// a window manager that starts later.
xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
    auto reply = Owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The version query has to come first: the client must announce XInput 2 before it selects XInput
// 2 events.
bool SelectRawInput(xcb_connection_t* c, xcb_window_t root) {
    auto version = Owned(xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 0), nullptr));
    if (!version || version->major_version < 2) return false;
    // The request reads the mask words straight after the header, so bits must follow head in
    // memory. The 1 in the header counts 32-bit words.
    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
           XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
               XCB_INPUT_XI_EVENT_MASK_RAW_MOTION};
    // The checked request waits for the server; a null error means that it was accepted.
    auto error = Owned(xcb_request_check(c, xcb_input_xi_select_events_checked(c, root, 1, &mask.head)));
    return !error;
}

// Follows the window manager's active window and the input focus inside it.
class CFocusTracker {
public:
    CFocusTracker(xcb_connection_t* c, xcb_window_t root) : m_c(c), m_root(root) {
        m_activeAtom = InternAtom(c, "_NET_ACTIVE_WINDOW");
    }
    xcb_atom_t ActiveAtom() const { return m_activeAtom; }

    // The window that holds the focus now, when it changed since the last report.
    uint32_t Changed() {
        const uint32_t active = ActiveWindow();
        if (active == XCB_WINDOW_NONE) {
            // Between windows, or a desktop without a window manager's answer. The
            // server may hand the old window's id to a window opened next, which
            // must be reported afresh.
            m_lastReported = 0;
            return 0;
        }
        // The focus may sit in a child of the active window. None, PointerRoot and the root name
        // no particular window, so the active window stands in for them.
        auto focus = Owned(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        uint32_t window = focus ? focus->focus : uint32_t(XCB_WINDOW_NONE);
        if (window == XCB_WINDOW_NONE || window == XCB_INPUT_FOCUS_POINTER_ROOT || window == m_root) window = active;
        if (window == m_lastReported) return 0;
        // Its DestroyNotify forgets it, so that a later window given the same id
        // is reported too. The window manager may still name a window that has
        // gone: that one is not reported at all.
        const uint32_t structureMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // An error here leaves m_lastReported and the old window's event selection as they were.
        if (Owned(xcb_request_check(
                m_c, xcb_change_window_attributes_checked(m_c, window, XCB_CW_EVENT_MASK, &structureMask))))
            return 0;
        if (m_lastReported != 0) {
            // No longer of interest: its moves and its end need not wake us.
            const uint32_t noEvents = 0;
            // Not checked: if the old window has gone, the error arrives as an event of type 0,
            // which Run passes over.
            xcb_change_window_attributes(m_c, m_lastReported, XCB_CW_EVENT_MASK, &noEvents);
        }
        m_lastReported = window;
        return window;
    }

    void Destroyed(uint32_t window) {
        if (window == m_lastReported) m_lastReported = 0;
    }

private:
    uint32_t ActiveWindow() {
        auto reply = Owned(xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, m_root, m_activeAtom, XCB_ATOM_WINDOW, 0, 1), nullptr));
        // A missing property answers with format 0 and no data, so both checks must pass before
        // the value is read.
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return XCB_WINDOW_NONE;
        return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root;
    xcb_atom_t m_activeAtom = XCB_ATOM_NONE;
    // 0 means that nothing is remembered, so the next window found is reported even if it is the
    // same one.
    uint32_t m_lastReported = 0;
};

}  // namespace

CEventSource& CEventSource::Instance() {
    static CEventSource source;
    return source;
}

// Destroying a std::thread that is still joinable would end the process.
CEventSource::~CEventSource() { StopThread(); }

// The mutex is held through the start, so two callers cannot both start a thread. Installing a
// kind again replaces its handle, and the earlier handle no longer removes it.
uint32_t CEventSource::Install(HookKind kind) {
    std::lock_guard lock(m_mutex);
    const int k = static_cast<int>(kind);
    if (!m_thread.joinable()) {
        m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (m_wakeFd < 0) return 0;
        // Must be reset before the thread starts: wait(0) blocks only while the value is 0, and a
        // result left from an earlier run would end the wait at once.
        m_startResult = 0;
        m_thread = std::thread([this] { Run(); });
        m_startResult.wait(0);
        if (m_startResult < 0) {
            // Run has given up, but the thread must still be joined before m_thread can take a new
            // one.
            m_thread.join();
            ::close(m_wakeFd);
            m_wakeFd = -1;
            return 0;
        }
    }
    m_handles[k] = m_nextHandle++;
    m_enabled[k] = true;
    return m_handles[k];
}

bool CEventSource::Remove(HookKind kind, uint32_t handle) {
    std::lock_guard lock(m_mutex);
    const int k = static_cast<int>(kind);
    // A free slot holds 0, so without the first test a handle of 0 would match it.
    if (handle == 0 || m_handles[k] != handle) return false;
    m_enabled[k] = false;
    m_handles[k] = 0;
    if (!m_enabled[0] && !m_enabled[1] && !m_enabled[2]) StopThread();
    return true;
}

// Joins before closing the descriptor, because the thread may still be polling it. Callers may
// hold m_mutex, since Run never takes it.
void CEventSource::StopThread() {
    if (!m_thread.joinable()) return;
    const uint64_t one = 1;
    (void)!::write(m_wakeFd, &one, sizeof one);
    m_thread.join();
    ::close(m_wakeFd);
    m_wakeFd = -1;
}

// Every path calls started exactly once; a path without it would leave Install waiting forever.
void CEventSource::Run() {
    auto started = [this](int result) {
        m_startResult = result;
        m_startResult.notify_all();
    };
    int screenNumber = 0;
    ConnectionPtr c(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(c.get())) {
        started(-1);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    // This reply belongs to the connection and must not be freed, so it is not wrapped in Owned.
    const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(c.get(), &xcb_input_id);
    if (!xinput || !xinput->present || !SelectRawInput(c.get(), root)) {
        started(-1);
        return;
    }
    const uint32_t propertyMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c.get(), root, XCB_CW_EVENT_MASK, &propertyMask);
    CFocusTracker focus(c.get(), root);
    CNotifier notifier(c.get());
    xcb_flush(c.get());
    started(1);

    const auto enabled = [this](HookKind k) { return m_enabled[static_cast<int>(k)].load(); };
    const auto reportFocus = [&] {
        if (enabled(HookKind::Cbt))
            if (const uint32_t w = focus.Changed()) notifier.UserFocus(w);
    };
    reportFocus();  // the window that has the focus when the hook is installed
    pollfd fds[2] = {{xcb_get_file_descriptor(c.get()), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    for (;;) {
        // The queue is emptied before poll, because waiting for a reply can also read events into
        // it, and those no longer make the socket readable.
        while (xcb_generic_event_t* raw = xcb_poll_for_event(c.get())) {
            auto event = Owned(raw);
            // The top bit marks events sent by another client; masking it treats them like the
            // server's own.
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_DESTROY_NOTIFY) {
                focus.Destroyed(reinterpret_cast<xcb_destroy_notify_event_t*>(raw)->window);
            } else if (type == XCB_PROPERTY_NOTIFY) {
                if (reinterpret_cast<xcb_property_notify_event_t*>(raw)->atom == focus.ActiveAtom()) reportFocus();
            } else if (type == XCB_GE_GENERIC) {
                auto* ge = reinterpret_cast<xcb_ge_generic_event_t*>(raw);
                // Extensions share this event type, so event_type means something only after the
                // opcode has been checked.
                if (ge->extension != xinput->major_opcode) continue;
                if (ge->event_type == XCB_INPUT_RAW_KEY_PRESS) {
                    if (enabled(HookKind::Keyboard)) notifier.Activity();
                    // Focus can move inside the active window without a property change, so key
                    // and button presses look again. Motion does not, as each look costs several
                    // round trips.
                    reportFocus();
                } else if (ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
                    if (enabled(HookKind::Mouse)) notifier.Activity();
                    reportFocus();
                } else if (ge->event_type == XCB_INPUT_RAW_MOTION && enabled(HookKind::Mouse)) {
                    notifier.Activity();
                }
            }
        }
        if (xcb_connection_has_error(c.get())) return;  // the display went away: nothing left to report
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        if (fds[1].revents & POLLIN) return;
    }
}

}  // namespace qk::hook
