/*
 * Keeps one server and one browser for all browser test suites of the program and gives each test
 * its windows and posts. The first suite creates both and later suites reuse them, checking that
 * the browser still runs. After each test its windows are closed and the recorded posts dropped,
 * so the next one starts clear. Main releases the automation and then the browser, while the
 * application object still exists.
 */
#include "WebTestEnv.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>

namespace qk::webtest {

TestHttpServer* WebTest::s_server = nullptr;
bool WebTest::s_headed = false;
ie::BrowserConnection* WebTest::s_browser = nullptr;
ie::DevToolsAutomation* WebTest::s_automation = nullptr;

namespace {
// These own the objects; the static members of WebTest are plain pointers to them. The automation
// is built on the browser, so it is created second and released first.
std::unique_ptr<ie::BrowserConnection> g_browser;
std::unique_ptr<ie::DevToolsAutomation> g_automation;
}  // namespace

void WebTest::SetUpTestSuite() {
    if (!s_server) {
        s_server = new TestHttpServer();
        AddTestPages(*s_server);
    }
    // Options count only on the first pass, so s_headed has no effect once a browser exists.
    if (!g_browser) {
        ie::BrowserLaunchOptions options = ie::BrowserOptionsFromEnvironment();
        options.headless = !s_headed;
        g_browser = std::make_unique<ie::BrowserConnection>(options);
        g_automation = std::make_unique<ie::DevToolsAutomation>(*g_browser);
        s_browser = g_browser.get();
        s_automation = g_automation.get();
    }
    ASSERT_TRUE(Conn().EnsureRunning()) << "Chromium did not start";
}

void WebTest::TearDownTestSuite() {}

void WebTest::TearDown() {
    for (ie::WndHandle w : m_opened) {
        QString target = Automation().TargetOfWindow(w);
        // A window the test has already closed may have no target left, and a failing close must
        // not fail the test.
        if (!target.isEmpty()) {
            try {
                Conn().Call("Target.closeTarget", QJsonObject{{"targetId", target}});
            } catch (const ie::IeAutomationError&) {
            }
        }
    }
    s_server->ClearPosts();
}

ie::WndHandle WebTest::Open(const std::string& path, const std::string& host) {
    ie::WndHandle w = IEOpenExplorer(Automation(), s_server->Url(path, host), 0, 15);
    EXPECT_NE(w, 0u) << "page did not open: " << path;
    if (w) m_opened.push_back(w);
    return w;
}

QJsonValue WebTest::Eval(ie::WndHandle window, const std::string& expression) {
    QString target = Automation().TargetOfWindow(window);
    // Returning by value brings the result back as JSON instead of a handle to an object in the
    // page.
    QJsonObject r = Conn().Call(
        "Runtime.evaluate", QJsonObject{{"expression", QString::fromStdString(expression)}, {"returnByValue", true}},
        Conn().SessionFor(target));
    return r.value("result").toObject().value("value");
}

std::vector<PostedForm> WebTest::WaitForPosts(int ms) {
    qint64 end = QDateTime::currentMSecsSinceEpoch() + ms;
    while (QDateTime::currentMSecsSinceEpoch() < end) {
        auto posts = s_server->Posts();
        if (!posts.empty()) return posts;
        // Pumping keeps browser messages moving during the wait; the server takes the post in its
        // own thread.
        Conn().Pump(50);
    }
    return s_server->Posts();
}

}  // namespace qk::webtest

int main(int argc, char** argv) {
    // The test server's sockets need an application object.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    // The browser closes before the application object goes.
    qk::webtest::g_automation.reset();
    qk::webtest::g_browser.reset();
    return rc;
}
