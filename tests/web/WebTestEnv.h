#pragma once
// Shared set-up of the browser tests: one Chromium for the test program (headless
// unless a test asks otherwise), the automation installed, and the test's own
// HTTP server with the pages of the tests.

#include <gtest/gtest.h>

#include <memory>

#include <QJsonObject>
#include <QJsonValue>

#include <string>
#include <vector>

#include "BrowserConnection.h"
#include "DevToolsAutomation.h"
#include "TestHttpServer.h"
#include "iesupport/IeSupport.h"

namespace qk::webtest {

// Registers the pages every browser test uses.
void AddTestPages(TestHttpServer& server);

class WebTest : public ::testing::Test {
public:
    // The one browser of the test program, made by the first suite with its options.
    static ie::BrowserConnection& Conn() { return *s_browser; }
    static ie::DevToolsAutomation& Automation() { return *s_automation; }

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void TearDown() override;

    // Opens a page of the server in a new window and waits for it.
    ie::WndHandle Open(const std::string& path, const std::string& host = "127.0.0.1");
    // Evaluates an expression in the page's own world (as the page's scripts see it).
    QJsonValue Eval(ie::WndHandle window, const std::string& expression);
    // Waits up to two seconds for a form post to arrive; empty when none came.
    std::vector<PostedForm> WaitForPosts(int ms = 2000);
    static std::string Url(const std::string& path) { return s_server->Url(path); }

    static TestHttpServer* s_server;
    static bool s_headed;  // set before SetUpTestSuite to get visible windows
    static ie::BrowserConnection* s_browser;
    static ie::DevToolsAutomation* s_automation;
    std::vector<ie::WndHandle> m_opened;
};

}  // namespace qk::webtest
