// A fill inside the page over all documents of a page: the request as JSON,
// one call per document (the frames of one level at once), and the answers put
// together in the walk's order: the top document's forms, then each frame after
// its own frames, then the top document's image buttons.

#include <QJsonArray>

#include "DevToolsDocument.h"
#include "DevToolsPipe.h"

namespace qk::ie {

namespace {

// Frames deeper than this are not entered (the walk's five levels, the top included).
constexpr int kDeepestFrame = 4;

void Append(qk::SecureBuffer& b, std::string_view s) { b.append(s.data(), s.size()); }

// A text the page compares as bytes: each byte one character (\u00XX beyond ASCII).
void AppendJsonBytes(qk::SecureBuffer& b, std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    b.append("\"", 1);
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            b.append(reinterpret_cast<const char*>(&c), 1);
        } else {
            const char esc[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            b.append(esc, 6);
        }
    }
    b.append("\"", 1);
}

// The part every document gets: the stored elements, the tags, the submit button.
qk::SecureBuffer SharedPart(const InPageFillRequest& request) {
    qk::SecureBuffer b;
    Append(b, "\"tags\":[");
    for (size_t t = 0; t < request.typeTags.size(); ++t) {
        if (t) Append(b, ",");
        AppendJsonBytes(b, request.typeTags[t]);
    }
    Append(b, "],\"submit\":");
    if (request.submitId.empty())
        Append(b, "null");
    else
        AppendJsonBytes(b, request.submitId);
    qk::SecureBuffer els;
    els.append("[", 1);
    bool first = true;
    for (const InPageFillItem& item : request.items) {
        Append(els, first ? "[" : ",[");
        first = false;
        Append(els, std::to_string(item.type));
        Append(els, ",");
        AppendJsonBytes(els, item.id);
        const char kind[2] = {static_cast<char>(item.write), 0};
        Append(els, ",\"");
        Append(els, kind);
        Append(els, "\",");
        switch (item.write) {
        case InPageFillItem::kText:
            AppendJsonString(els, item.text);  // written as text
            break;
        case InPageFillItem::kRadio:
            AppendJsonBytes(els, item.text);  // compared with the button's value
            break;
        default:
            Append(els, std::to_string(item.number));
            break;
        }
        Append(els, "]");
    }
    Append(els, "]");
    // As a JSON text: the page parses it faster than the protocol hands over so many values.
    Append(b, ",\"els\":");
    AppendJsonString(b, els.view());
    Append(b, "}");
    return b;
}

qk::SecureBuffer TopArg(const InPageFillRequest& request, const qk::SecureBuffer& shared) {
    qk::SecureBuffer b;
    Append(b, "{\"top\":true,\"ct\":");
    Append(b, request.checkTitle ? "true" : "false");
    Append(b, ",\"ca\":");
    Append(b, request.checkAddress ? "true" : "false");
    Append(b, ",\"title\":");
    AppendJsonBytes(b, request.title);
    Append(b, ",\"address\":");
    AppendJsonBytes(b, request.address);
    Append(b, ",");
    b.append(shared.data(), shared.size());
    return b;
}

qk::SecureBuffer FrameArg(const qk::SecureBuffer& shared) {
    qk::SecureBuffer b("{\"top\":false,");
    b.append(shared.data(), shared.size());
    return b;
}

struct Node {
    FrameDoc* doc = nullptr;
    int depth = 0;
    QJsonArray walk;  // stored index and flags (1 written, 2 submit button) per element
    int tail = 0;     // of which the last ones are the top document's image buttons
    int frames = 0;
    std::vector<std::unique_ptr<Node>> children;  // the frames answered, in owner order
};

void Take(Node& node, const QJsonObject& answer) {
    node.walk = answer.value("walk").toArray();
    node.tail = answer.value("tail").toInt();
    node.frames = answer.value("frames").toInt();
}

// Elements [from, to) of a node's walk into the answer.
void Emit(const Node& node, int from, int to, InPageFillAnswer& answer,
          std::vector<std::pair<FrameDoc*, int>>& walked) {
    for (int i = from; i < to; ++i) {
        const int flags = node.walk.at(2 * i + 1).toInt();
        answer.walk.push_back({node.walk.at(2 * i).toInt(), (flags & 1) != 0, (flags & 2) != 0});
        walked.emplace_back(node.doc, i);
    }
}

void EmitFrame(const Node& node, InPageFillAnswer& answer, std::vector<std::pair<FrameDoc*, int>>& walked) {
    for (const auto& child : node.children) EmitFrame(*child, answer, walked);
    Emit(node, 0, static_cast<int>(node.walk.size() / 2), answer, walked);
}

}  // namespace

void FillDocuments(DocTree& tree, FrameDoc& top, const InPageFillRequest& request, InPageFillAnswer& answer,
                   std::vector<std::pair<FrameDoc*, int>>& walked) {
    answer = InPageFillAnswer{};
    walked.clear();
    const qk::SecureBuffer shared = SharedPart(request);
    Node root;
    root.doc = &top;
    {
        const qk::SecureBuffer arg = TopArg(request, shared);
        const QJsonObject a = top.TakeFill(top.SendFill(arg), arg);
        answer.url = a.value("url").toString().toStdString();
        answer.title = a.value("title").toString().toStdString();
        answer.pageOk = a.value("pageOk").toBool();
        if (!answer.pageOk) return;
        Take(root, a);
    }
    const qk::SecureBuffer frameArg = FrameArg(shared);
    std::vector<Node*> level{&root};
    while (!level.empty()) {
        struct Sent {
            Node* parent;
            std::unique_ptr<Node> node;
            int call;
        };
        std::vector<Sent> sent;
        for (Node* parent : level) {
            if (parent->depth >= kDeepestFrame) continue;
            for (int k = 0; k < parent->frames; ++k) {
                try {
                    const QString frame = parent->doc->ChildFrameId(k);
                    if (frame.isEmpty()) continue;
                    auto node = std::make_unique<Node>();
                    node->doc = &tree.Child(*parent->doc, frame);
                    node->depth = parent->depth + 1;
                    const int call = node->doc->SendFill(frameArg);
                    sent.push_back({parent, std::move(node), call});
                } catch (const IeAutomationError&) {
                    // A frame that cannot be reached is left out with its frames.
                }
            }
        }
        level.clear();
        for (Sent& s : sent) {
            try {
                Take(*s.node, s.node->doc->TakeFill(s.call, frameArg));
            } catch (const IeAutomationError&) {
                continue;
            }
            level.push_back(s.node.get());
            s.parent->children.push_back(std::move(s.node));
        }
    }
    const int rootCount = static_cast<int>(root.walk.size() / 2);
    Emit(root, 0, rootCount - root.tail, answer, walked);
    for (const auto& child : root.children) EmitFrame(*child, answer, walked);
    Emit(root, rootCount - root.tail, rootCount, answer, walked);
}

}  // namespace qk::ie
