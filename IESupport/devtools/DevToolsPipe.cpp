/*
 * Carries JSON commands to the browser over one pipe and reads its answers and events from
 * another. Commands take their numbers from one shared counter. Wait and Pump pull messages
 * through ReadMessage and sort them by that number: the awaited answer is returned, one for a
 * SendRaw call not yet awaited is stored in m_answers, other answers are dropped, and messages
 * without an id go to the event handler. That handler runs inside the reading loops, so Wait looks
 * again at the gone and dialog sessions on each turn.
 */
#include "DevToolsPipe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <QDateTime>
#include <QJsonDocument>
#include <cerrno>
#include <cstring>

#include "automation/IeAutomation.h"

namespace qk::ie {

namespace {
qint64 NowMs() { return QDateTime::currentMSecsSinceEpoch(); }
}  // namespace

DevToolsPipe::DevToolsPipe(int readFd, int writeFd) : m_readFd(readFd), m_writeFd(writeFd) {
    // A browser that died must give an error, not end our process.
    signal(SIGPIPE, SIG_IGN);
    // poll can report data that read then does not find; a blocking read would hang there past the
    // deadline, while EAGAIN sends ReadMessage back to its loop.
    fcntl(m_readFd, F_SETFL, fcntl(m_readFd, F_GETFL) | O_NONBLOCK);
    // A browser that stopped reading (hung, or stopped by a signal) fills the
    // pipe: a blocking write would then keep us, our exit included, for ever.
    fcntl(m_writeFd, F_SETFL, fcntl(m_writeFd, F_GETFL) | O_NONBLOCK);
}

DevToolsPipe::~DevToolsPipe() { Close(); }

void DevToolsPipe::Close() {
    // Unread answers may hold a page's typed values.
    qk::SecureWipe(m_in.data(), static_cast<size_t>(m_in.size()));
    m_in.clear();
    m_answers.clear();
    m_sent.clear();
    if (m_readFd >= 0) close(m_readFd);
    if (m_writeFd >= 0) close(m_writeFd);
    // Write and ReadMessage close the pipe on failure and the destructor calls Close again; the -1
    // keeps it from closing a number the system may have given out anew.
    m_readFd = m_writeFd = -1;
}

void DevToolsPipe::Write(const char* data, size_t size) {
    if (m_writeFd < 0) throw IeAutomationError(kIeStatusFailed, "browser connection closed");
    const qint64 deadline = NowMs() + kWriteTimeoutMs;
    while (size > 0) {
        ssize_t n = write(m_writeFd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                const qint64 left = deadline - NowMs();
                pollfd room{m_writeFd, POLLOUT, 0};
                const int ready = left > 0 ? poll(&room, 1, static_cast<int>(left)) : 0;
                if (ready > 0 || (ready < 0 && errno == EINTR)) continue;
                // Part of the message may already be in the pipe without its NUL, and the next one
                // would run on from it, so the connection cannot be used further.
                Close();
                throw IeAutomationError(kIeStatusFailed, "the browser does not read its connection");
            }
            Close();
            throw IeAutomationError(kIeStatusFailed, "browser connection lost");
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

int DevToolsPipe::Post(const QString& method, const QJsonObject& params, const QString& sessionId) {
    int id = m_nextId++;
    QJsonObject msg{{"id", id}, {"method", method}, {"params", params}};
    if (!sessionId.isEmpty()) msg["sessionId"] = sessionId;
    QByteArray bytes = QJsonDocument(msg).toJson(QJsonDocument::Compact);
    bytes.append('\0');
    Write(bytes.constData(), static_cast<size_t>(bytes.size()));
    m_posted.insert(id);
    return id;
}

QJsonObject DevToolsPipe::Call(const QString& method, const QJsonObject& params, const QString& sessionId,
                               int timeoutMs) {
    int id = Post(method, params, sessionId);
    // Wait returns this answer itself and does not touch m_posted, so an id left there would count
    // in PendingPosts for ever. After a timeout the late answer is in neither set and is dropped.
    m_posted.erase(id);
    ++m_roundTrips;
    return Wait(id, sessionId, method, timeoutMs);
}

void AppendJsonString(qk::SecureBuffer& out, std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    out.append("\"", 1);
    // Unsigned matters: as signed values the UTF-8 bytes from 0x80 up would be negative, count as
    // below 0x20 and index hex out of range.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            char esc[2] = {'\\', static_cast<char>(c)};
            out.append(esc, 2);
        } else if (c < 0x20) {
            char esc[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out.append(esc, 6);
        } else {
            out.append(&c, 1);
        }
    }
    out.append("\"", 1);
}

QJsonObject DevToolsPipe::CallRaw(const QString& method, const qk::SecureBuffer& paramsJson, const QString& sessionId,
                                  int timeoutMs) {
    const int id = SendRaw(method, paramsJson, sessionId);
    return Await(id, sessionId, method, timeoutMs);
}

// Builds the message as text so that the params stay out of Qt's JSON objects, which cannot be
// wiped. Method and session id go in unescaped and must hold no quote or backslash; paramsJson
// must be one complete JSON object.
int DevToolsPipe::SendRaw(const QString& method, const qk::SecureBuffer& paramsJson, const QString& sessionId) {
    int id = m_nextId++;
    std::string head = "{\"id\":" + std::to_string(id) + ",\"method\":\"" + method.toStdString() + "\"";
    if (!sessionId.isEmpty()) head += ",\"sessionId\":\"" + sessionId.toStdString() + "\"";
    head += ",\"params\":";
    qk::SecureBuffer msg(head);
    msg.append(paramsJson.data(), paramsJson.size());
    msg.append("}", 2);  // the closing brace and the NUL that ends the message
    Write(msg.c_str(), msg.size());
    m_sent.insert(id);
    return id;
}

QJsonObject DevToolsPipe::Await(int id, const QString& sessionId, const QString& method, int timeoutMs) {
    ++m_roundTrips;
    // From here the answer belongs to the Wait below: if that times out, a late answer is dropped,
    // not stored for nobody. An id can be awaited once; a second Await would find nothing to take.
    m_sent.erase(id);
    return Wait(id, sessionId, method, timeoutMs);
}

bool DevToolsPipe::ReadMessage(qint64 deadline, QJsonObject& message) {
    for (;;) {
        int end = m_in.indexOf('\0');
        if (end >= 0) {
            QJsonParseError err{};
            QByteArray text = m_in.left(end);
            QJsonDocument doc = QJsonDocument::fromJson(text, &err);
            // A page's answer may carry a typed password: no copy stays behind.
            qk::SecureWipe(text.data(), static_cast<size_t>(text.size()));
            qk::SecureWipe(m_in.data(), static_cast<size_t>(end));
            // With {"id":1}, a NUL and {"i in the buffer, end is 8: nine bytes go, and the start
            // of the next message waits for its rest.
            m_in.remove(0, end + 1);
            if (doc.isObject()) {
                message = doc.object();
                return true;
            }
            continue;  // not a message we understand; Chromium never sends one
        }
        if (m_readFd < 0) throw IeAutomationError(kIeStatusFailed, "browser connection closed");
        qint64 left = deadline - NowMs();
        if (left < 0) return false;
        pollfd p{m_readFd, POLLIN, 0};
        // Slices of at most 1000 ms keep the cast within int, and the deadline is checked again
        // before each. With 0 left, poll still looks once without waiting.
        int rc = poll(&p, 1, static_cast<int>(std::min<qint64>(left, 1000)));
        if (rc < 0 && errno != EINTR) throw IeAutomationError(kIeStatusFailed, "browser connection failed");
        if (rc <= 0) continue;
        char buf[65536];
        ssize_t n = read(m_readFd, buf, sizeof buf);
        if (n > 0) {
            m_in.append(buf, static_cast<int>(n));
            qk::SecureWipe(buf, static_cast<size_t>(n));
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            Close();
            throw IeAutomationError(kIeStatusFailed, "browser connection lost");
        }
    }
}

QJsonObject DevToolsPipe::Result(const QJsonObject& msg) {
    if (msg.contains("error")) {
        QJsonObject e = msg.value("error").toObject();
        throw IeAutomationError(static_cast<uint32_t>(e.value("code").toInt()),
                                e.value("message").toString().toStdString(), true);
    }
    return msg.value("result").toObject();
}

QJsonObject DevToolsPipe::Wait(int id, const QString& sessionId, const QString& method, int timeoutMs) {
    qint64 deadline = NowMs() + timeoutMs;
    QJsonObject msg;
    // Looked up before the session checks, so a call answered before its page went or showed a
    // dialog still gives its result.
    if (auto early = m_answers.find(id); early != m_answers.end()) {
        msg = std::move(early->second);
        m_answers.erase(early);
        return Result(msg);
    }
    for (;;) {
        if (!sessionId.isEmpty() && m_goneSessions.count(sessionId))
            throw IeAutomationError(kIeStatusPageChanged, "target closed during " + method.toStdString(), true);
        if (!sessionId.isEmpty() && m_dialogSessions.count(sessionId)) {
            // Only what has already arrived is read: it may be the answer, or the dialog's close.
            if (!ReadMessage(NowMs() + 5, msg))
                throw IeAutomationError(kIeStatusDialogOpen, "the page shows a dialog during " + method.toStdString(),
                                        true);
        } else if (!ReadMessage(deadline, msg)) {
            throw IeAutomationError(kIeStatusTimeout, "no answer to " + method.toStdString());
        }
        if (msg.contains("id")) {
            int answered = msg.value("id").toInt();
            if (answered == id) return Result(msg);
            if (m_sent.count(answered))
                m_answers[answered] = msg;
            else
                m_posted.erase(answered);
            continue;
        }
        // A handler that used Call here would start a nested Wait, which keeps only answers whose
        // ids are in m_sent; the one awaited here is not, and would be dropped.
        if (m_onEvent) m_onEvent(msg);
    }
}

void DevToolsPipe::Pump(int milliseconds) {
    qint64 deadline = NowMs() + milliseconds;
    QJsonObject msg;
    while (ReadMessage(deadline, msg)) {
        if (msg.contains("id")) {
            const int answered = msg.value("id").toInt();
            if (m_sent.count(answered))
                m_answers[answered] = msg;
            else
                m_posted.erase(answered);
            continue;
        }
        if (m_onEvent) m_onEvent(msg);
    }
}

// The id is never taken out again, so later waits on this session fail too.
void DevToolsPipe::SessionGone(const QString& sessionId) {
    m_goneSessions.insert(sessionId);
    m_dialogSessions.erase(sessionId);
}

void DevToolsPipe::DialogShown(const QString& sessionId, bool shown) {
    if (shown)
        m_dialogSessions.insert(sessionId);
    else
        m_dialogSessions.erase(sessionId);
}

}  // namespace qk::ie
