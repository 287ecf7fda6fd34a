#pragma once
// The connection to our Chromium: made by whoever owns the browser for the run
// (it starts nothing when made), it starts the browser on first need, with its
// own profile and the pipe transport, attaches to page targets on
// demand, and auto-attaches (flattened) to every cross-site frame of every
// attached session, recursively, so that all frames of a page can be reached.

#include <QJsonObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChromiumProcess.h"
#include "DevToolsPipe.h"

namespace qk::ie {

struct PageTarget {
    QString targetId;
    QString url;
    QString title;
};

struct BrowserWindowBounds {
    int windowId = 0;
    int left = 0, top = 0, width = 0, height = 0;
};

class BrowserConnection {
public:
    explicit BrowserConnection(BrowserLaunchOptions options = BrowserOptionsFromEnvironment())
        : m_options(std::move(options)) {}
    ~BrowserConnection();
    BrowserConnection(const BrowserConnection&) = delete;
    BrowserConnection& operator=(const BrowserConnection&) = delete;

    const BrowserLaunchOptions& LaunchOptions() const { return m_options; }
    // Starts the browser when it does not run; false when it cannot be started.
    bool EnsureRunning();
    bool IsRunning();
    // Closes the browser this connection started and waits for it to end (at
    // the program's exit); a browser it did not start is never touched.
    void Shutdown();
    pid_t BrowserPid() const { return m_process ? m_process->Pid() : -1; }
    bool Headless() const { return m_runningHeadless; }
    // The protocol calls waited for since the browser started (benchmarks).
    long RoundTrips() const { return m_pipe ? m_pipe->RoundTrips() : 0; }

    // A call on the browser session (empty session id) or a target's session.
    QJsonObject Call(const QString& method, const QJsonObject& params = {}, const QString& sessionId = {},
                     int timeoutMs = DevToolsPipe::kDefaultTimeoutMs);
    QJsonObject CallRaw(const QString& method, const qk::SecureBuffer& params, const QString& sessionId);
    // CallRaw in two halves: calls sent to several sessions run at once.
    int SendRaw(const QString& method, const qk::SecureBuffer& params, const QString& sessionId);
    QJsonObject Await(int id, const QString& sessionId, const QString& method);
    // Sends a call whose answer nobody waits for.
    void Post(const QString& method, const QJsonObject& params = {}, const QString& sessionId = {});
    // Handles events for the given time (the wait between two polls of a page).
    void Pump(int milliseconds);

    std::vector<PageTarget> PageTargets();
    // The page targets and the bounds of their windows.
    std::vector<std::pair<PageTarget, BrowserWindowBounds>> PagesWithWindows();
    // A new browser window showing about:blank; answers its page target. The
    // blank window the browser opens at its start is handed out first.
    QString CreateWindow();
    // The session of a page target, attaching to it on first use.
    QString SessionFor(const QString& targetId);
    // The session of a cross-site frame (its target id is the frame id); waits
    // for the auto-attachment when needed. Empty when there is none.
    QString SessionForFrame(const QString& frameId, int waitMs = 3000);
    std::optional<BrowserWindowBounds> WindowForTarget(const QString& targetId);
    // The windows of several targets, asked at once; throws when one cannot be answered.
    std::vector<BrowserWindowBounds> WindowsForTargets(const std::vector<QString>& targetIds);
    // The session a cross-site frame is already attached under; empty when none.
    QString KnownSessionOfFrame(const QString& frameId) const;

    // The context of our isolated world in a frame's document, kept between
    // operations: made on first use, forgotten when the frame navigates or its
    // session detaches. `fresh` tells whether it was just made. Throws when it
    // cannot be made.
    int WorldIn(const QString& sessionId, const QString& frameId, bool& fresh);
    // A world found gone (its document was replaced): the next WorldIn makes a new one.
    void ForgetWorld(const QString& sessionId, const QString& frameId);
    // The frame ids of a document's frame owners as last resolved in the
    // world; null when unknown or the world is not that one any more.
    const std::vector<QString>* KnownChildFrames(const QString& sessionId, const QString& frameId, int contextId) const;
    void KeepChildFrames(const QString& sessionId, const QString& frameId, int contextId, std::vector<QString> frames);

    // Navigation bookkeeping, so that ReadyState never reports the previous
    // document after a Navigate: the loader the last Navigate started, and the
    // one the page's main frame committed last.
    void ExpectLoader(const QString& targetId, const QString& loaderId) { m_expectedLoader[targetId] = loaderId; }
    bool NavigationPending(const QString& targetId);

private:
    void OnEvent(const QJsonObject& message);
    static std::vector<PageTarget> PagesIn(const QJsonObject& getTargetsAnswer);
    int SendWindowQuestion(const QString& targetId);
    QString OpenWindow();
    // Whether the browser ends (its pipe closes) within the given time.
    bool EndsWithin(int milliseconds);
    // A browser on its way out ends within this even under load.
    static constexpr int kEndingBrowserWaitMs = 10000;
    void AutoAttach(const QString& sessionId);

    BrowserLaunchOptions m_options;
    std::unique_ptr<ChromiumProcess> m_process;
    std::unique_ptr<DevToolsPipe> m_pipe;
    bool m_runningHeadless = false;
    bool m_initialWindowTaken = false;
    std::map<QString, QString> m_sessionOfTarget;  // target id -> session id
    std::map<QString, QString> m_targetOfSession;
    std::map<QString, QString> m_expectedLoader;
    std::map<QString, QString> m_committedLoader;
    struct World {
        int contextId = 0;
        std::vector<QString> childFrames;
        bool childFramesKnown = false;
    };
    std::map<std::pair<QString, QString>, World> m_worlds;  // (session, frame) -> world
    std::vector<QString> m_lastPages;                       // the page targets listed last
};

}  // namespace qk::ie
