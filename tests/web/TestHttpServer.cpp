/*
 * Answers HTTP requests from a thread with its own event loop, where the listening socket and the
 * connections live. Serve gathers the bytes of a request, has Answer build the whole reply and
 * sends it after the delay set for the target. Pages, delays and recorded posts are shared between
 * that thread and the test thread, so access to them goes through one mutex. The constructor
 * returns once the port is known, and the destructor ends the thread before the shared members go.
 */
#include "TestHttpServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <future>

namespace {

// Reads one request per connection and answers it, closing the connection.
void Serve(QTcpSocket* socket, TestHttpServer* server) {
    // A request may arrive in several pieces, each with its own readyRead, so the bytes gather in
    // a buffer that lives as long as the handler holding it.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, server, buffer] {
        buffer->append(socket->readAll());
        int headerEnd = buffer->indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        QByteArray head = buffer->left(headerEnd);
        QList<QByteArray> lines = head.split('\n');
        QList<QByteArray> request = lines.value(0).trimmed().split(' ');
        int length = 0;
        // Without a length header the length stays 0, and the request is complete at the blank
        // line. 15 is the length of the header name with its colon.
        for (const auto& line : lines) {
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toInt();
        }
        // The 4 counts the blank line's two line ends: with the header end at 120 and a body of
        // 30, nothing is answered before 154 bytes are there.
        if (buffer->size() < headerEnd + 4 + length) return;
        QByteArray body = buffer->mid(headerEnd + 4, length);
        QByteArray answer = server->Answer(request.value(0), request.value(1), body);
        buffer->clear();
        // The answer is built, and a post recorded, before the delay starts. The timer leaves the
        // loop free for other connections, and with the socket as its context it does not fire
        // once the socket is deleted.
        QTimer::singleShot(server->DelayOf(request.value(1)), socket, [socket, answer] {
            socket->write(answer);
            socket->disconnectFromHost();
        });
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

}  // namespace

TestHttpServer::TestHttpServer() {
    std::promise<quint16> port;
    auto ready = port.get_future();
    // The promise is captured by reference, which holds because the constructor waits for its
    // value before returning.
    m_thread.reset(QThread::create([this, &port] {
        QTcpServer tcp;
        // Port 0 lets the system choose a free one. On failure a value is still set, or the
        // constructor would wait forever.
        if (!tcp.listen(QHostAddress::LocalHost, 0)) {
            port.set_value(0);
            return;
        }
        QObject::connect(&tcp, &QTcpServer::newConnection, &tcp, [&tcp, this] {
            while (QTcpSocket* s = tcp.nextPendingConnection()) Serve(s, this);
        });
        port.set_value(tcp.serverPort());
        QEventLoop loop;
        loop.exec();
    }));
    m_thread->start();
    m_port = ready.get();
}

TestHttpServer::~TestHttpServer() {
    m_thread->quit();
    // The handlers call back into this object, so the thread must have ended before its members
    // are destroyed.
    m_thread->wait();
}

void TestHttpServer::AddPage(const std::string& path, const std::string& html) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pages[path] = html;
}

void TestHttpServer::SetDelay(const std::string& path, int milliseconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_delays[path] = milliseconds;
}

int TestHttpServer::DelayOf(const QByteArray& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_delays.find(path.toStdString());
    return it == m_delays.end() ? 0 : it->second;
}

std::string TestHttpServer::Url(const std::string& path, const std::string& host) const {
    return "http://" + host + ":" + std::to_string(m_port) + path;
}

std::vector<PostedForm> TestHttpServer::Posts() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The caller gets a copy and can read it without the lock while new posts arrive.
    return m_posts;
}

void TestHttpServer::ClearPosts() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_posts.clear();
}

QByteArray TestHttpServer::Answer(const QByteArray& method, const QByteArray& target, const QByteArray& body) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The query is cut off for the lookup, so "/login?run3" finds the page registered as "/login".
    QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    std::string page;
    int status = 200;
    // A post is recorded and answered with 200 whatever its path, so form targets need no
    // registered page.
    if (method == "POST") {
        PostedForm posted{path.toStdString(), {}};
        // QUrlQuery leaves a plus sign alone, so it becomes a space here, before percent decoding:
        // "a+b%2Bc" gives "a b+c". The other order would turn the encoded plus into a space too.
        QUrlQuery query(QString::fromUtf8(QByteArray(body).replace('+', ' ')));
        // The fields are a map, so of several fields with one name the last value stays.
        for (const auto& [k, v] : query.queryItems(QUrl::FullyDecoded))
            posted.fields[k.toStdString()] = v.toStdString();
        m_posts.push_back(posted);
        page = "<html><head><title>Posted</title></head><body>posted</body></html>";
    } else if (auto it = m_pages.find(path.toStdString()); it != m_pages.end()) {
        page = it->second;
        const std::string port = std::to_string(m_port);
        // The marker is replaced in a copy, leaving the registered page as it was. It is 6
        // characters long, and the digits put in cannot form a new one, so the loop ends.
        for (size_t at; (at = page.find("{PORT}")) != std::string::npos;) page.replace(at, 6, port);
    } else {
        status = 404;
        page = "<html><head><title>Not found</title></head><body></body></html>";
    }
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Not Found") +
                        "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close"
                        "\r\nContent-Length: " +
                        QByteArray::number(static_cast<qulonglong>(page.size())) + "\r\n\r\n";
    answer.append(page.data(), static_cast<int>(page.size()));
    return answer;
}
