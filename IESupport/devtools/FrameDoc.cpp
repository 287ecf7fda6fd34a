/*
 * Drives the page script inside one frame's execution context and turns its replies into element
 * records, addresses and child frame ids. A FrameDoc sends script operations with Send and takes
 * their replies with Receive, which may move to a new context if the old one is gone. The snapshot
 * is read at first need and kept, and its gen number goes back with later operations; edits wait
 * in m_pending until ApplyPending sends them together. DocTree owns the FrameDocs, finds the
 * session that reaches a frame, and commits queued edits in the order the documents were made.
 */
#include <QJsonArray>
#include <QJsonDocument>

#include "BrowserConnection.h"
#include "DevToolsDocument.h"
#include "PageScript.h"

namespace qk::ie {

namespace {

// The script as a JSON string, made once.
const qk::SecureBuffer& ScriptJson() {
    static const qk::SecureBuffer json = [] {
        qk::SecureBuffer b;
        AppendJsonString(b, kPageScript);
        return b;
    }();
    return json;
}

void Append(qk::SecureBuffer& b, const std::string& s) { b.append(s.data(), s.size()); }

std::string Str(const QJsonObject& o, const char* key) { return o.value(key).toString().toStdString(); }

}  // namespace

// Both paths throw, and callers such as Send have no return after it. The cases are told apart by
// message text; "target closed" is the wording of DevToolsPipe::Wait and must change together with
// it.
void RethrowPageError(const IeAutomationError& e) {
    std::string what = e.what();
    if (what.find("Cannot find context") != std::string::npos || what.find("No frame") != std::string::npos ||
        what.find("context was destroyed") != std::string::npos ||
        what.find("navigated or closed") != std::string::npos || what.find("the page changed") != std::string::npos ||
        what.find("target closed") != std::string::npos ||
        what.find("Session with given id not found") != std::string::npos)
        throw IeAutomationError(kIeStatusPageChanged, "the page changed: " + what, true);
    throw e;
}

FrameDoc::~FrameDoc() = default;

// Joined by hand so that argJson, which may hold typed text, stays in a SecureBuffer. op is quoted
// without escaping and must be a plain word, and argJson must be complete JSON: "act" with {"i":3}
// gives the arguments [{"value":"act"},{"value":{"i":3}}].
qk::SecureBuffer FrameDoc::Params(const char* op, const qk::SecureBuffer& argJson, bool byValue) const {
    qk::SecureBuffer p;
    Append(p, "{\"functionDeclaration\":");
    p.append(ScriptJson().data(), ScriptJson().size());
    Append(p, ",\"executionContextId\":" + std::to_string(m_context));
    Append(p, std::string(",\"returnByValue\":") + (byValue ? "true" : "false"));
    Append(p, ",\"objectGroup\":\"qk\",\"arguments\":[{\"value\":\"" + std::string(op) + "\"},{\"value\":");
    p.append(argJson.data(), argJson.size());
    Append(p, "}]}");
    return p;
}

int FrameDoc::Send(const char* op, const qk::SecureBuffer& argJson, bool byValue) {
    try {
        return m_tree.Connection().SendRaw("Runtime.callFunctionOn", Params(op, argJson, byValue), m_session);
    } catch (const IeAutomationError& e) {
        RethrowPageError(e);
    }
}

// op and argJson must be those given to Send: they are sent again when the context has to be
// renewed.
QJsonValue FrameDoc::Receive(int call, const char* op, const qk::SecureBuffer& argJson, bool byValue) {
    BrowserConnection& c = m_tree.Connection();
    QJsonObject r;
    try {
        r = c.Await(call, m_session, "Runtime.callFunctionOn");
    } catch (const IeAutomationError& e) {
        // A kept world that went with its document, found by the first call
        // of this operation: nothing of the old page was used yet, so the
        // operation goes on in a new world of the document shown now.
        if (!m_mayRenewWorld || std::string(e.what()).find("Cannot find context") == std::string::npos)
            RethrowPageError(e);
        m_mayRenewWorld = false;
        try {
            c.ForgetWorld(m_session, m_frame);
            bool fresh = true;
            m_context = c.WorldIn(m_session, m_frame, fresh);
            r = c.CallRaw("Runtime.callFunctionOn", Params(op, argJson, byValue), m_session);
        } catch (const IeAutomationError& again) {
            RethrowPageError(again);
        }
    }
    // From the first answer on, data of this document may be in use, so a context lost later is
    // reported as a page change.
    m_mayRenewWorld = false;
    // An exception thrown by the script comes inside a successful answer, so Await does not throw
    // for it. RethrowPageError still turns texts such as "the page changed" into
    // kIeStatusPageChanged.
    if (r.contains("exceptionDetails")) {
        QJsonObject d = r.value("exceptionDetails").toObject();
        std::string text = d.value("exception").toObject().value("description").toString().toStdString();
        if (text.empty()) text = Str(d, "text");
        RethrowPageError(IeAutomationError(kIeStatusFailed, text, true));
    }
    QJsonObject result = r.value("result").toObject();
    return byValue ? result.value("value") : result.value("objectId");
}

QJsonValue FrameDoc::Run(const char* op, const qk::SecureBuffer& argJson, bool byValue) {
    return Receive(Send(op, argJson, byValue), op, argJson, byValue);
}

int FrameDoc::SendFill(const qk::SecureBuffer& argJson) { return Send("fill", argJson, true); }

QJsonObject FrameDoc::TakeFill(int call, const qk::SecureBuffer& argJson) {
    QJsonObject a = Receive(call, "fill", argJson, true).toObject();
    m_info = QJsonObject{{"url", a.value("url")}, {"title", a.value("title")}};
    if (a.value("pageOk").toBool()) {
        m_gen = a.value("gen").toInt();
        m_frameCount = a.value("frames").toInt();
        m_ownersSame = a.value("ownersSame").toBool();
        m_structureKnown = true;
        m_childrenResolved = false;
    }
    return a;
}

// Overwrites any gen the caller set. The JSON passes through Qt copies that are not wiped, so
// typed text takes the SecureBuffer overload, as in ApplyPending.
QJsonValue FrameDoc::Run(const char* op, const QJsonObject& arg) {
    QJsonObject a = arg;
    a["gen"] = m_gen;
    QByteArray json = QJsonDocument(a).toJson(QJsonDocument::Compact);
    return Run(op, qk::SecureBuffer(json.constData(), static_cast<size_t>(json.size())));
}

ElementRec FrameDoc::ParseRec(const QJsonObject& o) {
    ElementRec r;
    r.tag = Str(o, "t");
    r.hasType = o.contains("y");
    r.type = Str(o, "y");
    r.id = Str(o, "id");
    r.name = Str(o, "n");
    {
        // Values read from the page may be passwords the user typed: the UTF-8
        // copy is wiped; Qt's own JSON strings cannot be.
        QByteArray value = o.value("v").toString().toUtf8();
        r.value.assign(value.constData(), static_cast<size_t>(value.size()));
        qk::SecureWipe(value.data(), static_cast<size_t>(value.size()));
    }
    r.src = Str(o, "s");
    r.checked = o.value("c").toInt();
    // 0 is a real index, so -1 stands for a missing one here and in selectedIndex.
    r.sourceIndex = o.value("si").toInt(-1);
    r.selectedIndex = o.value("x").toInt(-1);
    r.length = o.value("l").toInt();
    for (const auto& v : o.value("o").toArray()) {
        QJsonArray a = v.toArray();
        r.options.push_back({a.at(0).toString().toStdString(), a.at(1).toString().toStdString(), a.at(2).toInt()});
    }
    return r;
}

void FrameDoc::EnsureSnapshot() {
    if (m_loaded) return;
    // Given as raw text because the other Run would add m_gen, which this reply is about to
    // supply.
    QJsonObject s = Run("snap", qk::SecureBuffer(std::string_view("{}"))).toObject();
    m_gen = s.value("gen").toInt();
    m_ownersSame = s.value("ownersSame").toBool();
    m_url = Str(s, "url");
    m_title = Str(s, "title");
    for (const auto& f : s.value("forms").toArray()) {
        std::vector<int> items;
        for (const auto& i : f.toArray()) items.push_back(i.toInt());
        m_forms.push_back(std::move(items));
    }
    for (const auto& i : s.value("inputs").toArray()) m_inputs.push_back(i.toInt());
    m_frameCount = s.value("frames").toInt();
    m_body = s.value("body").toInt(-1);
    m_structureKnown = true;
    const QJsonArray els = s.value("els").toArray();
    m_recs.reserve(static_cast<size_t>(els.size()));
    for (const auto& e : els) m_recs.push_back(ParseRec(e.toObject()));
    // Set last: if the script call throws, the next use tries again.
    m_loaded = true;
}

// Address and title of a document not read yet, asked once for both.
QJsonObject FrameDoc::Info() {
    if (m_info.isEmpty()) m_info = Run("info").toObject();
    return m_info;
}

std::string FrameDoc::Url() {
    if (!m_loaded) return Str(Info(), "url");
    return m_url;
}

std::string FrameDoc::Title() {
    if (!m_loaded) return Str(Info(), "title");
    return m_title;
}

// Asked anew each time, past the copy in m_info, because it changes while the document loads.
int FrameDoc::ReadyState() { return Run("info").toObject().value("ready").toInt(); }

bool FrameDoc::Visible() { return Run("info").toObject().value("visible").toBool(); }

QJsonObject FrameDoc::View() { return Run("view").toObject(); }

std::pair<int, int> FrameDoc::BodySize() {
    if (!m_bodySize) {
        const QJsonObject b = Run("body").toObject();
        m_bodySize = std::make_pair(b.value("w").toInt(), b.value("h").toInt());
    }
    return *m_bodySize;
}

// Finds the frame id behind the owner element at index k: from this object's list, else from the
// list the connection kept for the same context, else from the browser at one round trip per
// frame. A k out of range gives an empty string.
QString FrameDoc::ChildFrameId(int k) {
    if (!m_structureKnown) EnsureSnapshot();
    BrowserConnection& c = m_tree.Connection();
    if (!m_childrenResolved && m_ownersSame) {
        // The same owner elements as when this world last resolved them.
        if (const auto* known = c.KnownChildFrames(m_session, m_frame, m_context)) {
            m_childFrames = *known;
            m_childrenResolved = m_childFrames.size() == static_cast<size_t>(m_frameCount);
        }
    }
    if (!m_childrenResolved) {
        try {
            QJsonObject r =
                c.Call("Runtime.callFunctionOn",
                       QJsonObject{{"functionDeclaration", "function () { return globalThis.__qk.owners; }"},
                                   {"executionContextId", m_context},
                                   {"objectGroup", "qk"}},
                       m_session);
            QString list = r.value("result").toObject().value("objectId").toString();
            QJsonObject props =
                c.Call("Runtime.getProperties", QJsonObject{{"objectId", list}, {"ownProperties", true}}, m_session);
            // Filled with empty ids first, so an index the browser does not list keeps its place
            // and reads as no frame.
            m_childFrames.assign(static_cast<size_t>(m_frameCount), QString());
            for (const auto& p : props.value("result").toArray()) {
                QJsonObject prop = p.toObject();
                bool numeric = false;
                int index = prop.value("name").toString().toInt(&numeric);
                // The properties of an array include "length" beside "0", "1" and so on; only the
                // indexes name owner elements.
                if (!numeric || index < 0 || index >= m_frameCount) continue;
                QString owner = prop.value("value").toObject().value("objectId").toString();
                QJsonObject node = c.Call("DOM.describeNode", QJsonObject{{"objectId", owner}}, m_session);
                m_childFrames[static_cast<size_t>(index)] = node.value("node").toObject().value("frameId").toString();
            }
            // Nothing waits for the release.
            c.Post("Runtime.releaseObjectGroup", QJsonObject{{"objectGroup", "qk"}}, m_session);
        } catch (const IeAutomationError& e) {
            RethrowPageError(e);
        }
        m_childrenResolved = true;
        c.KeepChildFrames(m_session, m_frame, m_context, m_childFrames);
    }
    if (k < 0 || k >= static_cast<int>(m_childFrames.size())) return {};
    return m_childFrames[static_cast<size_t>(k)];
}

void FrameDoc::QueueText(int element, const char* data, size_t size) {
    PendingOp op{element, 'v', qk::SecureBuffer(data, size)};
    m_pending.push_back(std::move(op));
}

void FrameDoc::QueueChecked(int element, bool checked) {
    m_pending.push_back(PendingOp{element, 'c', {}, checked ? 1 : 0});
    // The record changes at once, so reads before the commit see the queued state.
    Rec(element).checked = checked ? 1 : 0;
}

void FrameDoc::QueueSelectedIndex(int element, int index) {
    m_pending.push_back(PendingOp{element, 's', {}, index});
    Rec(element).selectedIndex = index;
}

// Sends the queue as one operation in the order it was filled: text ab for element 3, then
// checking element 5, gives "ops":[[3,"v","ab"],[5,"c",1]].
void FrameDoc::ApplyPending() {
    if (m_pending.empty()) return;
    qk::SecureBuffer arg;
    Append(arg, "{\"gen\":" + std::to_string(m_gen) + ",\"ops\":[");
    bool first = true;
    for (const auto& op : m_pending) {
        Append(arg, std::string(first ? "" : ",") + "[" + std::to_string(op.element) + ",\"" + op.kind + "\",");
        if (op.kind == 'v')
            AppendJsonString(arg, op.text.view());
        else
            Append(arg, std::to_string(op.number));
        Append(arg, "]");
        first = false;
    }
    Append(arg, "]}");
    // Cleared before the call: edits that failed, perhaps after some were done, are not sent a
    // second time by a later commit.
    m_pending.clear();
    Run("apply", arg);
}

// Does not send queued edits; commit them first if the page's handlers should see them.
void FrameDoc::Act(int element, const char* what) {
    try {
        Run("act", QJsonObject{{"i", element}, {"what", what}});
    } catch (const IeAutomationError& e) {
        // A click whose handler opened a dialog (a page that says "thank you"
        // on submit) has been done: the page now waits for the user, not for us.
        if (e.Code() != kIeStatusDialogOpen || std::string_view(what) != "click") throw;
    }
}

// x and y are relative to this document; for a point in a child frame the script gives the frame's
// index and the point within it. Counting from depth 0, five nested documents can be searched: one
// at depth 4 no longer enters its frames. {nullptr, -1} means nothing was found.
std::pair<FrameDoc*, int> FrameDoc::ElementAt(int x, int y, int depth) {
    // Must come first: loading later would append the snapshot's records behind the one added
    // below.
    EnsureSnapshot();
    QJsonValue v = Run("at", QJsonObject{{"x", x}, {"y", y}});
    if (!v.isObject()) return {nullptr, -1};
    QJsonObject o = v.toObject();
    if (o.contains("frame")) {
        QString child = ChildFrameId(o.value("frame").toInt());
        // Frames nested deeper than a walk goes are not entered either.
        if (child.isEmpty() || depth >= 4) return {nullptr, -1};
        return m_tree.Child(*this, child).ElementAt(o.value("x").toInt(), o.value("y").toInt(), depth + 1);
    }
    m_recs.push_back(ParseRec(o.value("rec").toObject()));
    return {this, o.value("i").toInt()};
}

// WorldIn can throw before the tree is touched, which lets Child try another session. The frame
// must not be in m_docs yet: replacing an entry would destroy a document that m_order still points
// to.
FrameDoc& DocTree::Make(const QString& sessionId, const QString& frameId) {
    bool fresh = true;
    const int context = m_conn.WorldIn(sessionId, frameId, fresh);
    auto doc = std::make_unique<FrameDoc>(*this, sessionId, frameId, context, fresh);
    FrameDoc& ref = *doc;
    m_docs[frameId] = std::move(doc);
    m_order.push_back(&ref);
    return ref;
}

FrameDoc& DocTree::Top(const QString& sessionId, const QString& frameId) {
    try {
        return Make(sessionId, frameId);
    } catch (const IeAutomationError& e) {
        RethrowPageError(e);
    }
}

FrameDoc& DocTree::Child(FrameDoc& parent, const QString& frameId) {
    auto it = m_docs.find(frameId);
    if (it != m_docs.end()) return *it->second;
    // A cross-site frame already attached is reached through its own session at once.
    if (const QString known = m_conn.KnownSessionOfFrame(frameId); !known.isEmpty()) {
        try {
            return Make(known, frameId);
        } catch (const IeAutomationError& e) {
            RethrowPageError(e);
        }
    }
    try {
        return Make(parent.Session(), frameId);
    } catch (const IeAutomationError&) {
        // Not in the parent's process: a cross-site frame with a session of its own.
    }
    QString session = m_conn.SessionForFrame(frameId);
    if (session.isEmpty()) throw IeAutomationError(kIeStatusNoObject, "frame not reachable");
    try {
        return Make(session, frameId);
    } catch (const IeAutomationError& e) {
        RethrowPageError(e);
    }
}

void DocTree::CommitAll() {
    // Parents come before the children reached through them. If one commit throws, the documents
    // after it keep their queues.
    for (FrameDoc* d : m_order)
        if (d->HasPending()) d->ApplyPending();
}

}  // namespace qk::ie
