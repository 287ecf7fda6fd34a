/*
 * Finds the object with the keyboard focus in another process's window by asking the accessibility
 * bus over D-Bus. FocusedObject queues a question for one worker thread and waits for it no longer
 * than the given limit. The worker connects when it first needs to, picks the application by
 * process id, then its frame, and walks down from there to the focused object, collecting role
 * names on the way. The question's deadline goes with it through each bus call, and an answer that
 * was not complete by then is dropped. The queue and the answers are shared under one mutex, while
 * the connection is used by the worker's thread alone.
 */
#include "x11/AccessibleFocus.h"

#include <atspi/atspi.h>
#include <dbus/dbus.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace qk {

namespace {

using Clock = std::chrono::steady_clock;

// A bounded walk: an application's window seldom has more controls than this.
constexpr int kMaxVisited = 2000;
// Counted from the frame at depth 0, so objects at depth 32 are still looked at.
constexpr int kMaxDepth = 32;

constexpr char kAccessible[] = "org.a11y.atspi.Accessible";
constexpr char kRegistry[] = "org.a11y.atspi.Registry";
constexpr char kRootPath[] = "/org/a11y/atspi/accessible/root";

struct MessageUnref {
    void operator()(DBusMessage* m) const {
        if (m) dbus_message_unref(m);
    }
};
using MessagePtr = std::unique_ptr<DBusMessage, MessageUnref>;

// A private connection has to be closed before its last reference is dropped; libdbus does not
// close it by itself.
struct ConnectionClose {
    void operator()(DBusConnection* c) const {
        if (c) {
            dbus_connection_close(c);
            dbus_connection_unref(c);
        }
    }
};
using ConnectionPtr = std::unique_ptr<DBusConnection, ConnectionClose>;

// An object on the bus: the application's bus name and the object's path.
struct Object {
    std::string name;
    std::string path;
};

// Plain method calls on one private connection, each bounded by the deadline
// of the question it serves. Only the worker thread uses it.
class CBusCalls {
public:
    explicit CBusCalls(DBusConnection* connection, Clock::time_point deadline)
        : m_connection(connection), m_deadline(deadline) {}

    bool TimedOut() const { return Clock::now() >= m_deadline; }

    // Carries at most one argument. As libdbus wants it, arg is the address of the value, so for a
    // string it is the address of the char pointer and not the pointer itself. Null stands for any
    // failure, including a deadline that has already passed, in which case nothing is sent.
    MessagePtr Call(const char* destination, const char* path, const char* interface, const char* method,
                    int firstArgType = DBUS_TYPE_INVALID, const void* arg = nullptr) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now()).count();
        if (left <= 0) return nullptr;
        MessagePtr call(dbus_message_new_method_call(destination, path, interface, method));
        if (!call) return nullptr;
        if (firstArgType != DBUS_TYPE_INVALID)
            dbus_message_append_args(call.get(), firstArgType, arg, DBUS_TYPE_INVALID);
        return Send(call.get());
    }

    // The reply is an array of structs, each a bus name and an object path. Entries of another
    // shape or with an empty name are skipped. A failed call gives an empty list, which callers
    // cannot tell from an object without children.
    std::vector<Object> Children(const Object& o) {
        std::vector<Object> children;
        MessagePtr reply = Call(o.name.c_str(), o.path.c_str(), kAccessible, "GetChildren");
        DBusMessageIter iter, array;
        if (!reply || !dbus_message_iter_init(reply.get(), &iter) ||
            dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_ARRAY)
            return children;
        dbus_message_iter_recurse(&iter, &array);
        while (dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRUCT) {
            DBusMessageIter item;
            dbus_message_iter_recurse(&array, &item);
            const char* name = nullptr;
            const char* path = nullptr;
            if (dbus_message_iter_get_arg_type(&item) == DBUS_TYPE_STRING) {
                dbus_message_iter_get_basic(&item, &name);
                dbus_message_iter_next(&item);
                if (dbus_message_iter_get_arg_type(&item) == DBUS_TYPE_OBJECT_PATH)
                    dbus_message_iter_get_basic(&item, &path);
            }
            // Both pointers lead into the reply's memory, so the strings are copied here while the
            // reply is still held.
            if (name && path && *name) children.push_back({name, path});
            dbus_message_iter_next(&array);
        }
        return children;
    }

    // The state set as a 64-bit mask (bit n: AtspiStateType n).
    uint64_t States(const Object& o) {
        MessagePtr reply = Call(o.name.c_str(), o.path.c_str(), kAccessible, "GetState");
        DBusMessageIter iter, array;
        if (!reply || !dbus_message_iter_init(reply.get(), &iter) ||
            dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_ARRAY)
            return 0;
        dbus_message_iter_recurse(&iter, &array);
        uint64_t states = 0;
        // The set arrives as 32-bit words, the low one first: bit 3 of the second word becomes bit
        // 35 of the mask. Words past the second are ignored, and a missing one leaves its bits at
        // 0.
        for (int word = 0; word < 2 && dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_UINT32; ++word) {
            dbus_uint32_t bits = 0;
            dbus_message_iter_get_basic(&array, &bits);
            states |= static_cast<uint64_t>(bits) << (32 * word);
            dbus_message_iter_next(&array);
        }
        return states;
    }

    // The role's name as libatspi gives it (its own table), so that stored
    // input paths keep their text; the application's text only for roles
    // outside the table.
    std::string RoleName(const Object& o) {
        dbus_uint32_t role = ATSPI_ROLE_INVALID;
        if (MessagePtr reply = Call(o.name.c_str(), o.path.c_str(), kAccessible, "GetRole"))
            if (!dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_UINT32, &role, DBUS_TYPE_INVALID))
                role = ATSPI_ROLE_INVALID;
        // A failed GetRole leaves ATSPI_ROLE_INVALID, which lies inside the table, so the table's
        // text for it is returned and GetRoleName is not asked.
        if (role < ATSPI_ROLE_COUNT && role != ATSPI_ROLE_EXTENDED) {
            gchar* name = atspi_role_get_name(static_cast<AtspiRole>(role));
            std::string text = name ? name : "";
            // The name is allocated by libatspi for the caller, so it is freed once copied.
            g_free(name);
            return text;
        }
        return StringReply(Call(o.name.c_str(), o.path.c_str(), kAccessible, "GetRoleName"));
    }

    // The name is a property and not a method of its own, so it is read through Properties.Get.
    // That takes two arguments, more than Call can append, hence the message built here and handed
    // to Send. The answer comes wrapped in a variant; anything but a string in it reads as empty,
    // like a failure.
    std::string Name(const Object& o) {
        const char* interface = kAccessible;
        const char* property = "Name";
        MessagePtr call(
            dbus_message_new_method_call(o.name.c_str(), o.path.c_str(), "org.freedesktop.DBus.Properties", "Get"));
        if (!call) return {};
        dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property,
                                 DBUS_TYPE_INVALID);
        MessagePtr reply = Send(call.get());
        DBusMessageIter iter, variant;
        if (!reply || !dbus_message_iter_init(reply.get(), &iter) ||
            dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_VARIANT)
            return {};
        dbus_message_iter_recurse(&iter, &variant);
        if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_STRING) return {};
        const char* text = nullptr;
        dbus_message_iter_get_basic(&variant, &text);
        return text ? text : "";
    }

    int32_t IndexInParent(const Object& o) {
        dbus_int32_t index = 0;
        if (MessagePtr reply = Call(o.name.c_str(), o.path.c_str(), kAccessible, "GetIndexInParent"))
            if (!dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_INT32, &index, DBUS_TYPE_INVALID)) index = 0;
        return index;
    }

    // Asks the bus daemon itself, which knows the process behind each connection. 0 means the
    // lookup failed; it matches no question, as FocusedObject turns pid 0 away.
    uint32_t ProcessOf(const std::string& busName) {
        const char* name = busName.c_str();
        dbus_uint32_t pid = 0;
        if (MessagePtr reply = Call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS,
                                    "GetConnectionUnixProcessID", DBUS_TYPE_STRING, &name))
            if (!dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_UINT32, &pid, DBUS_TYPE_INVALID)) pid = 0;
        return pid;
    }

private:
    // Whole milliseconds, rounded toward zero: with 0.4 ms left this is 0, which Send takes as out
    // of time.
    long LeftMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now()).count();
    }

    // The reply, or null on an error reply, a lost connection or the deadline.
    // The connection is driven here with the time left rather than through
    // dbus_connection_send_with_reply_and_block, whose time-out does not hold
    // while the connection is still authenticating: a bus that accepted the
    // connection and never answers (a stopped one) would keep it for ever.
    MessagePtr Send(DBusMessage* call) {
        long left = LeftMs();
        if (left <= 0) return nullptr;
        DBusPendingCall* raw = nullptr;
        // On a connection already lost libdbus can report success and still hand back no pending
        // call, so raw is tested as well.
        if (!dbus_connection_send_with_reply(m_connection, call, &raw, static_cast<int>(left)) || !raw) return nullptr;
        // The connection outlives the question, so a call given up at the deadline is cancelled
        // and not merely released. Cancelling one that has completed does no harm.
        const std::unique_ptr<DBusPendingCall, void (*)(DBusPendingCall*)> pending(raw, [](DBusPendingCall* p) {
            dbus_pending_call_cancel(p);
            dbus_pending_call_unref(p);
        });
        while (!dbus_pending_call_get_completed(pending.get())) {
            // The time left is worked out anew on each turn, because other messages also wake the
            // loop and must not extend the wait.
            if ((left = LeftMs()) <= 0) return nullptr;
            if (!dbus_connection_read_write_dispatch(m_connection, static_cast<int>(left))) return nullptr;
        }
        MessagePtr reply(dbus_pending_call_steal_reply(pending.get()));
        if (reply && dbus_message_get_type(reply.get()) == DBUS_MESSAGE_TYPE_ERROR) return nullptr;
        return reply;
    }

    // The text belongs to the reply, which is released on return, so it is returned as a copy.
    static std::string StringReply(MessagePtr reply) {
        const char* text = nullptr;
        if (!reply || !dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID))
            return {};
        return text ? text : "";
    }

    DBusConnection* m_connection;
    Clock::time_point m_deadline;
};

bool Has(uint64_t states, AtspiStateType state) { return (states >> state) & 1; }

// Takes the first application on the registry's list whose connection belongs to pid. Each
// candidate costs one more call, so a long list eats into the time left for the walk.
std::optional<Object> FindApplication(CBusCalls& bus, uint32_t pid) {
    for (const Object& app : bus.Children({kRegistry, kRootPath})) {
        if (bus.TimedOut()) break;
        if (bus.ProcessOf(app.name) == pid) return app;
    }
    return std::nullopt;
}

// An active frame wins at once, wherever it stands in the list. Failing that, the first frame with
// the very same title is taken, and failing that a frame that is the only one. With two inactive
// frames and no matching title there is no answer, as either would be a guess.
std::optional<Object> FindFrame(CBusCalls& bus, const Object& app, const std::string& title) {
    const std::vector<Object> frames = bus.Children(app);
    std::optional<Object> byTitle;
    for (const Object& frame : frames) {
        if (bus.TimedOut()) return std::nullopt;
        if (Has(bus.States(frame), ATSPI_STATE_ACTIVE)) return frame;
        if (!byTitle && !title.empty() && bus.Name(frame) == title) byTitle = frame;
    }
    if (byTitle) return byTitle;
    if (frames.size() == 1) return frames.front();
    return std::nullopt;
}

// Depth-first through showing objects; the path holds the roles from the frame down.
std::optional<Object> FindFocused(CBusCalls& bus, const Object& node, int depth, int& visited,
                                  std::vector<std::string>& path) {
    // The visited count is shared by the whole walk while the depth belongs to one branch: the
    // 2000th object is still examined, the 2001st ends the search. This return comes before the
    // push, so the path stays balanced.
    if (++visited > kMaxVisited || depth > kMaxDepth || bus.TimedOut()) return std::nullopt;
    path.push_back(bus.RoleName(node));
    const uint64_t states = bus.States(node);
    // Returns without the pop below, so that the path ends with the focused object's own role. The
    // callers up the chain return at once too and leave their roles in place.
    if (Has(states, ATSPI_STATE_FOCUSED)) return node;
    // The subtree of an object that is not showing is skipped. The frame is searched regardless of
    // its own state.
    if (depth == 0 || Has(states, ATSPI_STATE_SHOWING)) {
        for (const Object& child : bus.Children(node))
            if (auto found = FindFocused(bus, child, depth + 1, visited, path)) return found;
    }
    // A branch without the focus takes its role back, so the path holds only the ancestors of the
    // next object tried.
    path.pop_back();
    return std::nullopt;
}

std::optional<FocusedAccessible> AskFocusedObject(CBusCalls& bus, uint32_t pid, const std::string& title) {
    const auto app = FindApplication(bus, pid);
    if (!app) return std::nullopt;
    const auto frame = FindFrame(bus, *app, title);
    if (!frame) return std::nullopt;
    int visited = 0;
    std::vector<std::string> path;
    const auto focused = FindFocused(bus, *frame, 0, visited, path);
    // Past the deadline calls come back empty, so role names gathered on the way may be missing
    // even though the object was found.
    if (!focused || bus.TimedOut()) return std::nullopt;
    FocusedAccessible result;
    // A negative index, which an object may report when it has no place in a parent, becomes 0.
    result.indexInParent = std::max(0, bus.IndexInParent(*focused));
    result.roleName = path.back();
    // Joined from the frame down: frame, panel and text give frame>panel>text. FindFocused pushes
    // before it succeeds, so the path has at least one entry here.
    for (const std::string& role : path) result.rolePath += (result.rolePath.empty() ? "" : ">") + role;
    if (bus.TimedOut()) return std::nullopt;  // an answer cut short is no answer
    return result;
}

// A private connection to the bus at `address`, registered within the
// deadline. dbus_bus_get_private and dbus_bus_register wait libdbus's default
// 25 s for a bus that took the connection and never answers (one that is
// stopped or hung): the worker, and with it the program's exit, would wait too.
ConnectionPtr OpenRegistered(const std::string& address, Clock::time_point deadline) {
    if (address.empty()) return nullptr;
    DBusError error;
    dbus_error_init(&error);
    ConnectionPtr connection(dbus_connection_open_private(address.c_str(), &error));
    dbus_error_free(&error);
    if (!connection) return nullptr;
    // libdbus can end the whole process when a connection is lost; here a lost bus must only fail
    // the question.
    dbus_connection_set_exit_on_disconnect(connection.get(), FALSE);
    CBusCalls calls(connection.get(), deadline);
    // A bus accepts no other call before Hello, whose reply is the unique name it assigned.
    // Passing that name to libdbus below completes the registration that dbus_bus_register would
    // otherwise do.
    MessagePtr reply = calls.Call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello");
    const char* name = nullptr;
    if (!reply || !dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID) || !name ||
        !dbus_bus_set_unique_name(connection.get(), name))
        return nullptr;
    return connection;
}

// Without the variable the usual socket of the user's runtime folder is tried: /run/user/1000
// gives unix:path=/run/user/1000/bus. An empty result makes OpenRegistered fail at once.
std::string SessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string("unix:path=") + runtime + "/bus";
    return {};
}

// The accessibility bus's address: AT_SPI_BUS_ADDRESS, else the session bus's org.a11y.Bus.
std::string AccessibilityBusAddress(Clock::time_point deadline) {
    if (const char* address = std::getenv("AT_SPI_BUS_ADDRESS"); address && *address) return address;
    // Needed for this one question only; the connection closes when the function returns.
    ConnectionPtr session = OpenRegistered(SessionBusAddress(), deadline);
    if (!session) return {};
    CBusCalls calls(session.get(), deadline);
    MessagePtr reply = calls.Call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    const char* address = nullptr;
    if (!reply || !dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID))
        return {};
    return address ? address : "";
}

}  // namespace

// One thread, one private connection, questions one at a time in order. A
// question whose asker gave up before it was reached is dropped unasked.
class CAccessibleFocus::Worker {
public:
    // Shared by the asker and the worker, so it stays alive if the asker leaves at the deadline
    // while the worker is still busy with it. The first three fields are set before it is queued
    // and not changed afterwards; done and answer are touched only under the mutex.
    struct Question {
        uint32_t pid = 0;
        std::string title;
        Clock::time_point deadline;
        bool done = false;
        std::optional<FocusedAccessible> answer;
    };

    Worker() : m_thread([this] { Run(); }) {}
    ~Worker() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        // Waits for a question in progress, whose calls give up at its deadline. Questions still
        // queued are not asked, since Run tests m_stop first.
        m_thread.join();
    }

    std::optional<FocusedAccessible> Ask(uint32_t pid, const std::string& title, std::chrono::milliseconds limit) {
        auto question = std::make_shared<Question>();
        question->pid = pid;
        question->title = title;
        // The limit runs from here, so time spent queued behind other questions counts against it.
        question->deadline = Clock::now() + limit;
        std::unique_lock lock(m_mutex);
        m_questions.push_back(question);
        m_wake.notify_all();
        // The wait releases the mutex, which the worker needs to take the question and to store
        // the answer. All askers share this condition, so each one tests its own question's flag.
        m_answered.wait_until(lock, question->deadline, [&] { return question->done; });
        return question->done ? question->answer : std::nullopt;
    }

private:
    void Run() {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [&] { return m_stop || !m_questions.empty(); });
            if (m_stop) return;
            std::shared_ptr<Question> question = m_questions.front();
            m_questions.pop_front();
            if (Clock::now() >= question->deadline) continue;
            // The bus calls run without the mutex: other askers can queue their questions, and
            // this one's asker can leave when its time is up.
            lock.unlock();
            std::optional<FocusedAccessible> answer = Answer(*question);
            lock.lock();
            question->answer = std::move(answer);
            question->done = true;
            m_answered.notify_all();
        }
    }

    std::optional<FocusedAccessible> Answer(const Question& question) {
        // Connects on the first question and again after the bus went away. A failed attempt
        // leaves the pointer null, so the next question tries afresh.
        if (!m_connection || !dbus_connection_get_is_connected(m_connection.get())) Connect(question.deadline);
        if (!m_connection) return std::nullopt;
        CBusCalls bus(m_connection.get(), question.deadline);
        std::optional<FocusedAccessible> answer = AskFocusedObject(bus, question.pid, question.title);
        // Nobody listens for signals here; whatever arrived besides the replies goes.
        while (MessagePtr unread{dbus_connection_pop_message(m_connection.get())}) {
        }
        return answer;
    }

    void Connect(Clock::time_point deadline) {
        m_connection.reset();
        m_connection = OpenRegistered(AccessibilityBusAddress(deadline), deadline);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_answered;
    std::deque<std::shared_ptr<Question>> m_questions;
    bool m_stop = false;
    ConnectionPtr m_connection;  // the worker's own
    // Declared last, so that the mutex, the queue and the flag exist before the thread starts in
    // Run.
    std::thread m_thread;
};

CAccessibleFocus::CAccessibleFocus() {
    // libdbus is thread-safe since 1.7; this only makes sure of it.
    dbus_threads_init_default();
    // With none of the three set no bus address can be formed, so no thread is started and
    // FocusedObject answers nothing.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") || std::getenv("AT_SPI_BUS_ADDRESS") || std::getenv("XDG_RUNTIME_DIR"))
        m_worker = std::make_shared<Worker>();
}

CAccessibleFocus::~CAccessibleFocus() = default;

std::optional<FocusedAccessible> CAccessibleFocus::FocusedObject(uint32_t pid, const std::string& title,
                                                                 std::chrono::milliseconds limit) const {
    // Pid 0 has to stop here: ProcessOf returns 0 for a failed lookup, and the two would match.
    if (!m_worker || pid == 0) return std::nullopt;
    return m_worker->Ask(pid, title, limit);
}

}  // namespace qk
