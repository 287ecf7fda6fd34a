#pragma once
// A small HTTP server on 127.0.0.1 for the browser tests, running in a thread
// of its own (the test thread blocks in browser calls while pages load).
// Pages are registered by path; "{PORT}" in a page is replaced by the port.
// Every POST is recorded with its decoded form fields.

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QThread;

struct PostedForm {
    std::string path;
    std::map<std::string, std::string> fields;
};

class TestHttpServer {
public:
    TestHttpServer();
    ~TestHttpServer();

    void AddPage(const std::string& path, const std::string& html);
    // The answer for the path is sent only after the given time (a slow image
    // keeps a page loading).
    void SetDelay(const std::string& path, int milliseconds);
    int DelayOf(const QByteArray& path);
    quint16 Port() const { return m_port; }
    std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const;
    std::vector<PostedForm> Posts();
    void ClearPosts();

    // Used by the connection handlers.
    QByteArray Answer(const QByteArray& method, const QByteArray& path, const QByteArray& body);

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_pages;
    std::map<std::string, int> m_delays;
    std::vector<PostedForm> m_posts;
    quint16 m_port = 0;
    std::unique_ptr<QThread> m_thread;
};
