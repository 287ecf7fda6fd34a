#pragma once
// The document object model over DevTools. Each document is read whole in one
// round trip (a snapshot taken in an isolated world) and its elements answer
// from that snapshot; writes are queued per document and applied in one round
// trip on Commit (and before any click or focus); a fill done by the page itself
// (FillDocuments) takes one call per document instead. The isolated world belongs to
// one document and is kept for the next operations on it; when the frame
// navigates away the world is gone: an operation whose first call finds it gone
// makes a new one, and every later call fails cleanly instead of touching the
// new page.

#include <QJsonObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "automation/IeAutomation.h"
#include "common/secure_buffer.h"

namespace qk::ie {

class BrowserConnection;

struct OptionRec {
    std::string text;
    std::string value;
    int index = 0;
};

// One element as the snapshot saw it.
struct ElementRec {
    std::string tag;
    std::string type;
    bool hasType = false;
    std::string id;
    std::string name;
    // A typed user name or password: kept in wiping memory.
    qk::SecureBuffer value;
    std::string src;
    int checked = 0;
    int sourceIndex = -1;
    int selectedIndex = -1;
    int length = 0;
    std::vector<OptionRec> options;
};

class DocTree;

// One frame's document as seen from our isolated world in it.
class FrameDoc {
public:
    // `freshWorld`: the world was just made (else it was kept from an earlier
    // operation and may have gone with its document).
    FrameDoc(DocTree& tree, QString sessionId, QString frameId, int contextId, bool freshWorld)
        : m_tree(tree),
          m_session(std::move(sessionId)),
          m_frame(std::move(frameId)),
          m_context(contextId),
          m_mayRenewWorld(!freshWorld) {}
    ~FrameDoc();
    FrameDoc(const FrameDoc&) = delete;
    FrameDoc& operator=(const FrameDoc&) = delete;

    void EnsureSnapshot();
    std::string Url();
    std::string Title();
    int ReadyState();
    // Whether the page is the one its window shows (the selected tab).
    bool Visible();

    const std::vector<std::vector<int>>& Forms() {
        EnsureSnapshot();
        return m_forms;
    }
    const std::vector<int>& Inputs() {
        EnsureSnapshot();
        return m_inputs;
    }
    int FrameCount() {
        EnsureSnapshot();
        return m_frameCount;
    }
    int BodyIndex() {
        EnsureSnapshot();
        return m_body;
    }
    // The body's size, asked when first needed: it makes the page lay itself
    // out, which a read or a fill has no need of.
    int BodyWidth() { return BodySize().first; }
    int BodyHeight() { return BodySize().second; }
    ElementRec& Rec(int index) { return m_recs.at(static_cast<size_t>(index)); }
    // The frame id of the document in child frame k (empty when it has none).
    QString ChildFrameId(int k);

    void QueueText(int element, const char* data, size_t size);
    void QueueChecked(int element, bool checked);
    void QueueSelectedIndex(int element, int index);
    bool HasPending() const { return !m_pending.empty(); }
    void ApplyPending();
    void Act(int element, const char* what);
    // This document's part of a fill inside the page: sent (the calls to several
    // documents run at once), then its answer taken. The answer's walk indexes
    // are this document's elements for Act.
    int SendFill(const qk::SecureBuffer& argJson);
    QJsonObject TakeFill(int call, const qk::SecureBuffer& argJson);
    // The element at a point of this document's view, frames included: the
    // document that holds it and its index there.
    std::pair<FrameDoc*, int> ElementAt(int x, int y, int depth = 0);
    // Viewport size and its offset in the window (w, h, ox, oy, sx, sy).
    QJsonObject View();

    const QString& Session() const { return m_session; }
    DocTree& Tree() { return m_tree; }

private:
    struct PendingOp {
        int element;
        char kind;  // 'v' text, 'c' checked, 's' selected index
        qk::SecureBuffer text;
        int number = 0;
    };
    QJsonValue Run(const char* op, const qk::SecureBuffer& argJson, bool byValue = true);
    qk::SecureBuffer Params(const char* op, const qk::SecureBuffer& argJson, bool byValue) const;
    int Send(const char* op, const qk::SecureBuffer& argJson, bool byValue);
    QJsonValue Receive(int call, const char* op, const qk::SecureBuffer& argJson, bool byValue);
    QJsonValue Run(const char* op, const QJsonObject& arg = {});
    QJsonObject Info();
    static ElementRec ParseRec(const QJsonObject& o);

    DocTree& m_tree;
    QString m_session;
    QString m_frame;
    int m_context;
    bool m_mayRenewWorld;
    bool m_loaded = false;
    // Frame count and owners known (from a snapshot or a fill).
    bool m_structureKnown = false;
    QJsonObject m_info;
    bool m_ownersSame = false;
    int m_gen = 0;
    std::string m_url, m_title;
    std::vector<std::vector<int>> m_forms;
    std::vector<int> m_inputs;
    int m_frameCount = 0;
    int m_body = -1;
    std::pair<int, int> BodySize();
    std::optional<std::pair<int, int>> m_bodySize;
    std::vector<ElementRec> m_recs;
    bool m_childrenResolved = false;
    std::vector<QString> m_childFrames;
    std::vector<PendingOp> m_pending;
};

// The documents reached from one top document during one operation; frames
// visited twice (a walk and its restart) answer from the same snapshot.
class DocTree {
public:
    explicit DocTree(BrowserConnection& connection) : m_conn(connection) {}
    BrowserConnection& Connection() { return m_conn; }
    // Creates our isolated world in the frame; throws when it cannot.
    FrameDoc& Top(const QString& sessionId, const QString& frameId);
    // The document of a child frame of parent.
    FrameDoc& Child(FrameDoc& parent, const QString& frameId);
    void CommitAll();

private:
    FrameDoc& Make(const QString& sessionId, const QString& frameId);
    BrowserConnection& m_conn;
    std::map<QString, std::unique_ptr<FrameDoc>> m_docs;
    std::vector<FrameDoc*> m_order;
};

// The document interface over a FrameDoc; `fillInPage` false makes FillInPage
// decline, so that fills walk the elements.
std::unique_ptr<IHtmlDocument> MakeDocument(std::shared_ptr<DocTree> tree, FrameDoc& doc, bool fillInPage = true);

// A whole fill inside the page from the top document: one call per document,
// the frames of one level called at once; a frame that cannot be reached or
// answered is left out with its frames, as a walk leaves it. `walked` gets the
// document and element of every walked element.
void FillDocuments(DocTree& tree, FrameDoc& top, const InPageFillRequest& request, InPageFillAnswer& answer,
                   std::vector<std::pair<FrameDoc*, int>>& walked);

// Turns a protocol error about a vanished context or target into the
// page-changed status.
[[noreturn]] void RethrowPageError(const IeAutomationError& e);

}  // namespace qk::ie
