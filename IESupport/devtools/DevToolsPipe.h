#pragma once
// The DevTools protocol over Chromium's pipe: JSON messages, each ended by a
// NUL byte. Calls are synchronous (the web module's operations block until the
// browser answers, as its automation calls always did); events that arrive
// meanwhile go to the event handler in order.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <map>
#include <set>

#include "common/secure_buffer.h"

namespace qk::ie {

class DevToolsPipe {
public:
    // Takes ownership of both descriptors.
    DevToolsPipe(int readFd, int writeFd);
    ~DevToolsPipe();
    DevToolsPipe(const DevToolsPipe&) = delete;
    DevToolsPipe& operator=(const DevToolsPipe&) = delete;

    using EventHandler = std::function<void(const QJsonObject& message)>;
    void SetEventHandler(EventHandler handler) { m_onEvent = std::move(handler); }

    // Sends a command and waits for its answer's "result". Throws
    // IeAutomationError for an error answer, a closed pipe or a timeout.
    QJsonObject Call(const QString& method, const QJsonObject& params = {}, const QString& sessionId = {},
                     int timeoutMs = kDefaultTimeoutMs);
    // The same with the params object given as JSON text; the message is wiped
    // after sending (it may carry a password).
    QJsonObject CallRaw(const QString& method, const qk::SecureBuffer& paramsJson, const QString& sessionId,
                        int timeoutMs = kDefaultTimeoutMs);
    // Sends a call like CallRaw without waiting for it, so that calls to several
    // sessions run at once; Await takes its answer (answers of other sent calls
    // that arrive meanwhile are kept for their own Await).
    int SendRaw(const QString& method, const qk::SecureBuffer& paramsJson, const QString& sessionId);
    QJsonObject Await(int id, const QString& sessionId, const QString& method, int timeoutMs = kDefaultTimeoutMs);
    // Sends without waiting; the answer is dropped when it arrives.
    int Post(const QString& method, const QJsonObject& params = {}, const QString& sessionId = {});
    // Reads and handles events for up to the given time.
    void Pump(int milliseconds);
    // Calls waiting on a session that detaches fail at once.
    void SessionGone(const QString& sessionId);
    // While a page shows a dialog its scripts wait for the user: calls waiting
    // on its session fail at once instead of when their time is up.
    void DialogShown(const QString& sessionId, bool shown);
    bool IsOpen() const { return m_readFd >= 0 && m_writeFd >= 0; }
    int PendingPosts() const { return static_cast<int>(m_posted.size()); }
    // Calls answered or failed so far (the round trips a caller waited for).
    long RoundTrips() const { return m_roundTrips; }

    static constexpr int kDefaultTimeoutMs = 15000;
    // How long one message may wait for room in the pipe before the browser
    // counts as gone.
    static constexpr int kWriteTimeoutMs = 10000;

private:
    void Write(const char* data, size_t size);
    // One complete message, waiting at most until the deadline (ms since epoch); false on timeout.
    bool ReadMessage(qint64 deadline, QJsonObject& message);
    void Close();
    static QJsonObject Result(const QJsonObject& answer);
    QJsonObject Wait(int id, const QString& sessionId, const QString& method, int timeoutMs);

    int m_readFd;
    int m_writeFd;
    int m_nextId = 1;
    long m_roundTrips = 0;
    QByteArray m_in;
    std::set<int> m_posted;
    std::set<int> m_sent;                  // SendRaw calls not awaited yet
    std::map<int, QJsonObject> m_answers;  // their answers that came early
    std::set<QString> m_goneSessions;
    std::set<QString> m_dialogSessions;
    EventHandler m_onEvent;
};

// Appends `text` to a JSON document as a quoted string.
void AppendJsonString(qk::SecureBuffer& out, std::string_view text);

}  // namespace qk::ie
