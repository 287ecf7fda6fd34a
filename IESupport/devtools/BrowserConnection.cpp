#include "BrowserConnection.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include "automation/IeAutomation.h"
#include "supportlog/IeSuppLog.h"

namespace qk::ie {

BrowserConnection::~BrowserConnection() { Shutdown(); }

bool BrowserConnection::IsRunning() { return m_process && m_pipe && m_pipe->IsOpen() && m_process->IsRunning(); }

void BrowserConnection::Shutdown() {
    if (m_pipe && m_pipe->IsOpen()) {
        try {
            m_pipe->Post("Browser.close");
        } catch (const IeAutomationError&) {
        }
    }
    m_pipe.reset();
    m_process.reset();
    m_sessionOfTarget.clear();
    m_targetOfSession.clear();
    m_expectedLoader.clear();
    m_committedLoader.clear();
    m_worlds.clear();
    m_lastPages.clear();
    m_initialWindowTaken = false;
}

bool BrowserConnection::EnsureRunning() {
    if (IsRunning()) return true;
    Shutdown();
    auto process = std::make_unique<ChromiumProcess>();
    std::string error;
    if (!process->Start(m_options, error)) {
        IE_TRACE("BrowserConnection - start failed: %s", error.c_str());
        return false;
    }
    m_pipe = std::make_unique<DevToolsPipe>(process->ReadFd(), process->WriteFd());
    process->ReleaseFds();
    m_process = std::move(process);
    m_runningHeadless = m_options.headless;
    m_pipe->SetEventHandler([this](const QJsonObject& m) { OnEvent(m); });
    try {
        m_pipe->Call("Browser.getVersion", {}, {}, 30000);
    } catch (const IeAutomationError& e) {
        IE_TRACE("BrowserConnection - no answer from the browser: %s", e.what());
        Shutdown();
        return false;
    }
    return true;
}

QJsonObject BrowserConnection::Call(const QString& method, const QJsonObject& params, const QString& sessionId,
                                    int timeoutMs) {
    if (!m_pipe || !m_pipe->IsOpen()) throw IeAutomationError(kIeStatusFailed, "browser not running");
    return m_pipe->Call(method, params, sessionId, timeoutMs);
}

QJsonObject BrowserConnection::CallRaw(const QString& method, const qk::SecureBuffer& params,
                                       const QString& sessionId) {
    if (!m_pipe || !m_pipe->IsOpen()) throw IeAutomationError(kIeStatusFailed, "browser not running");
    return m_pipe->CallRaw(method, params, sessionId);
}

int BrowserConnection::SendRaw(const QString& method, const qk::SecureBuffer& params, const QString& sessionId) {
    if (!m_pipe || !m_pipe->IsOpen()) throw IeAutomationError(kIeStatusFailed, "browser not running");
    return m_pipe->SendRaw(method, params, sessionId);
}

QJsonObject BrowserConnection::Await(int id, const QString& sessionId, const QString& method) {
    if (!m_pipe || !m_pipe->IsOpen()) throw IeAutomationError(kIeStatusFailed, "browser not running");
    return m_pipe->Await(id, sessionId, method);
}

void BrowserConnection::Post(const QString& method, const QJsonObject& params, const QString& sessionId) {
    if (!m_pipe || !m_pipe->IsOpen()) throw IeAutomationError(kIeStatusFailed, "browser not running");
    m_pipe->Post(method, params, sessionId);
}

void BrowserConnection::Pump(int milliseconds) {
    if (m_pipe && m_pipe->IsOpen()) {
        try {
            m_pipe->Pump(milliseconds);
            return;
        } catch (const IeAutomationError&) {
        }
    }
    QDateTime end = QDateTime::currentDateTime().addMSecs(milliseconds);
    while (QDateTime::currentDateTime() < end) usleep(10000);
}

void BrowserConnection::AutoAttach(const QString& sessionId) {
    QJsonObject params{{"autoAttach", true}, {"waitForDebuggerOnStart", false}, {"flatten", true}};
    m_pipe->Post("Target.setAutoAttach", params, sessionId);
}

void BrowserConnection::OnEvent(const QJsonObject& message) {
    const QString method = message.value("method").toString();
    const QJsonObject params = message.value("params").toObject();
    if (method == "Target.attachedToTarget") {
        const QString sid = params.value("sessionId").toString();
        const QJsonObject info = params.value("targetInfo").toObject();
        const QString tid = info.value("targetId").toString();
        const QString type = info.value("type").toString();
        m_sessionOfTarget[tid] = sid;
        m_targetOfSession[sid] = tid;
        if (type == "iframe" || type == "page") AutoAttach(sid);
        // Main-frame commits are followed for the pages (see NavigationPending).
        if (type == "page") m_pipe->Post("Page.enable", {}, sid);
    } else if (method == "Target.detachedFromTarget") {
        const QString sid = params.value("sessionId").toString();
        auto it = m_targetOfSession.find(sid);
        if (it != m_targetOfSession.end()) {
            m_sessionOfTarget.erase(it->second);
            m_targetOfSession.erase(it);
        }
        m_pipe->SessionGone(sid);
        std::erase_if(m_worlds, [&sid](const auto& w) { return w.first.first == sid; });
    } else if (method == "Page.frameNavigated") {
        const QJsonObject frame = params.value("frame").toObject();
        // The world went with the document it was made in.
        m_worlds.erase({message.value("sessionId").toString(), frame.value("id").toString()});
        if (!frame.contains("parentId")) {
            auto it = m_targetOfSession.find(message.value("sessionId").toString());
            if (it != m_targetOfSession.end()) m_committedLoader[it->second] = frame.value("loaderId").toString();
        }
    } else if (method == "Page.javascriptDialogOpening" || method == "Page.javascriptDialogClosed") {
        m_pipe->DialogShown(message.value("sessionId").toString(), method == "Page.javascriptDialogOpening");
    } else if (method == "Page.frameDetached") {
        m_worlds.erase({message.value("sessionId").toString(), params.value("frameId").toString()});
    }
}

bool BrowserConnection::NavigationPending(const QString& targetId) {
    auto e = m_expectedLoader.find(targetId);
    if (e == m_expectedLoader.end()) return false;
    auto c = m_committedLoader.find(targetId);
    if (c != m_committedLoader.end() && c->second == e->second) {
        m_expectedLoader.erase(e);
        return false;
    }
    return true;
}

std::vector<PageTarget> BrowserConnection::PageTargets() { return PagesIn(Call("Target.getTargets")); }

std::vector<PageTarget> BrowserConnection::PagesIn(const QJsonObject& r) {
    std::vector<PageTarget> pages;
    for (const auto& v : r.value("targetInfos").toArray()) {
        QJsonObject t = v.toObject();
        if (t.value("type").toString() != "page") continue;
        pages.push_back({t.value("targetId").toString(), t.value("url").toString(), t.value("title").toString()});
    }
    return pages;
}

QString BrowserConnection::CreateWindow() {
    try {
        return OpenWindow();
    } catch (const IeAutomationError& e) {
        // A visible browser whose last window was closed ends by itself and,
        // until it has gone, answers but opens no window ("Failed to open a
        // new tab", then a closed pipe): the window opens in a new browser.
        if (!EndsWithin(kEndingBrowserWaitMs)) throw;
        IE_TRACE("BrowserConnection - the browser ended while a window was asked (%s); starting it again", e.what());
        if (!EnsureRunning()) throw;
        return OpenWindow();
    }
}

bool BrowserConnection::EndsWithin(int milliseconds) {
    const qint64 end = QDateTime::currentMSecsSinceEpoch() + milliseconds;
    while (IsRunning()) {
        if (QDateTime::currentMSecsSinceEpoch() >= end) return false;
        Pump(50);  // reads up to the pipe's end, which closes it
    }
    return true;
}

QString BrowserConnection::OpenWindow() {
    if (!m_initialWindowTaken) {
        m_initialWindowTaken = true;
        auto pages = PageTargets();
        if (pages.size() == 1 && pages[0].url == "about:blank") return pages[0].targetId;
    }
    QJsonObject r = Call("Target.createTarget", QJsonObject{{"url", "about:blank"}, {"newWindow", true}});
    return r.value("targetId").toString();
}

QString BrowserConnection::SessionFor(const QString& targetId) {
    auto it = m_sessionOfTarget.find(targetId);
    if (it != m_sessionOfTarget.end()) return it->second;
    QJsonObject r = Call("Target.attachToTarget", QJsonObject{{"targetId", targetId}, {"flatten", true}});
    const QString sid = r.value("sessionId").toString();
    m_sessionOfTarget[targetId] = sid;
    m_targetOfSession[sid] = targetId;
    // Before answering, make sure the frames that are already there are
    // attached: Chromium announces them before it answers setAutoAttach.
    Call("Page.enable", {}, sid);
    Call("Target.setAutoAttach",
         QJsonObject{{"autoAttach", true}, {"waitForDebuggerOnStart", false}, {"flatten", true}}, sid);
    return sid;
}

QString BrowserConnection::SessionForFrame(const QString& frameId, int waitMs) {
    qint64 end = QDateTime::currentMSecsSinceEpoch() + waitMs;
    for (;;) {
        auto it = m_sessionOfTarget.find(frameId);
        if (it != m_sessionOfTarget.end()) return it->second;
        qint64 left = end - QDateTime::currentMSecsSinceEpoch();
        if (left <= 0 || !m_pipe || !m_pipe->IsOpen()) return {};
        m_pipe->Pump(static_cast<int>(std::min<qint64>(left, 50)));
    }
}

QString BrowserConnection::KnownSessionOfFrame(const QString& frameId) const {
    auto it = m_sessionOfTarget.find(frameId);
    return it == m_sessionOfTarget.end() ? QString() : it->second;
}

int BrowserConnection::WorldIn(const QString& sessionId, const QString& frameId, bool& fresh) {
    const auto key = std::make_pair(sessionId, frameId);
    auto it = m_worlds.find(key);
    fresh = it == m_worlds.end();
    if (!fresh) return it->second.contextId;
    QJsonObject r =
        Call("Page.createIsolatedWorld",
             QJsonObject{{"frameId", frameId}, {"worldName", "Quillock"}, {"grantUniveralAccess", false}}, sessionId);
    const int context = r.value("executionContextId").toInt();
    m_worlds[key] = World{context, {}, false};
    return context;
}

const std::vector<QString>* BrowserConnection::KnownChildFrames(const QString& sessionId, const QString& frameId,
                                                                int contextId) const {
    auto it = m_worlds.find({sessionId, frameId});
    if (it == m_worlds.end() || it->second.contextId != contextId || !it->second.childFramesKnown) return nullptr;
    return &it->second.childFrames;
}

void BrowserConnection::KeepChildFrames(const QString& sessionId, const QString& frameId, int contextId,
                                        std::vector<QString> frames) {
    auto it = m_worlds.find({sessionId, frameId});
    if (it == m_worlds.end() || it->second.contextId != contextId) return;
    it->second.childFrames = std::move(frames);
    it->second.childFramesKnown = true;
}

void BrowserConnection::ForgetWorld(const QString& sessionId, const QString& frameId) {
    m_worlds.erase({sessionId, frameId});
}

namespace {

BrowserWindowBounds BoundsOf(const QJsonObject& r) {
    QJsonObject b = r.value("bounds").toObject();
    BrowserWindowBounds w;
    w.windowId = r.value("windowId").toInt();
    w.left = b.value("left").toInt();
    w.top = b.value("top").toInt();
    w.width = b.value("width").toInt();
    w.height = b.value("height").toInt();
    return w;
}

}  // namespace

std::optional<BrowserWindowBounds> BrowserConnection::WindowForTarget(const QString& targetId) {
    return BoundsOf(Call("Browser.getWindowForTarget", QJsonObject{{"targetId", targetId}}));
}

int BrowserConnection::SendWindowQuestion(const QString& targetId) {
    const QByteArray json = QJsonDocument(QJsonObject{{"targetId", targetId}}).toJson(QJsonDocument::Compact);
    return SendRaw("Browser.getWindowForTarget", qk::SecureBuffer(json.constData(), static_cast<size_t>(json.size())),
                   {});
}

std::vector<std::pair<PageTarget, BrowserWindowBounds>> BrowserConnection::PagesWithWindows() {
    // The windows of the pages listed last time are asked together with the
    // list (tabs seldom come or go between two operations); only pages new in
    // the list need a second round. Every answer is taken, failed ones too.
    const int list = SendRaw("Target.getTargets", qk::SecureBuffer(std::string_view("{}")), {});
    std::vector<std::pair<QString, int>> early;
    for (const QString& id : m_lastPages) early.emplace_back(id, SendWindowQuestion(id));
    QJsonObject answer;
    std::optional<IeAutomationError> failure;
    try {
        answer = Await(list, {}, "Target.getTargets");
    } catch (const IeAutomationError& e) {
        failure = e;
    }
    std::map<QString, BrowserWindowBounds> windows;
    for (const auto& [id, call] : early) {
        try {
            windows[id] = BoundsOf(Await(call, {}, "Browser.getWindowForTarget"));
        } catch (const IeAutomationError&) {
            // A page that went; asked again below if it is still listed.
        }
    }
    if (failure) throw *failure;
    const std::vector<PageTarget> pages = PagesIn(answer);
    std::vector<QString> missing;
    for (const auto& p : pages)
        if (!windows.count(p.targetId)) missing.push_back(p.targetId);
    const std::vector<BrowserWindowBounds> more = WindowsForTargets(missing);
    for (size_t i = 0; i < missing.size(); ++i) windows[missing[i]] = more[i];
    m_lastPages.clear();
    std::vector<std::pair<PageTarget, BrowserWindowBounds>> result;
    for (const auto& p : pages) {
        m_lastPages.push_back(p.targetId);
        result.emplace_back(p, windows[p.targetId]);
    }
    return result;
}

std::vector<BrowserWindowBounds> BrowserConnection::WindowsForTargets(const std::vector<QString>& targetIds) {
    std::vector<int> calls;
    for (const QString& target : targetIds) {
        calls.push_back(SendWindowQuestion(target));
    }
    std::vector<BrowserWindowBounds> windows;
    std::optional<IeAutomationError> failure;
    // Every answer is taken, so that none is left behind after a failure.
    for (int call : calls) {
        try {
            windows.push_back(BoundsOf(Await(call, {}, "Browser.getWindowForTarget")));
        } catch (const IeAutomationError& e) {
            if (!failure) failure = e;
        }
    }
    if (failure) throw *failure;
    return windows;
}

}  // namespace qk::ie
