// The document object model interfaces over FrameDoc snapshots.

#include "DevToolsDocument.h"
#include "common/text_compare.h"

namespace qk::ie {

namespace {

using TreePtr = std::shared_ptr<DocTree>;

// One option of a selection list, found by two positions: the list's element index and the
// option's place in its options. Members that make no sense for an option answer with a neutral
// value when read, but throw when they would act or write, so a mistaken write is not lost
// silently.
class DtOption final : public IHtmlElement {
public:
    DtOption(TreePtr tree, FrameDoc& doc, int select, int option)
        : m_tree(std::move(tree)), m_doc(doc), m_select(select), m_option(option) {}
    // Both positions are checked by at(), so a bad one throws std::out_of_range, not an
    // IeAutomationError.
    const OptionRec& Opt() { return m_doc.Rec(m_select).options.at(static_cast<size_t>(m_option)); }
    std::string TagName() override { return "OPTION"; }
    std::string Id() override { return {}; }
    std::optional<std::string> GetAttribute(const std::string&) override { return std::nullopt; }
    int SourceIndex() override { return -1; }
    int OffsetWidth() override { return 0; }
    int OffsetHeight() override { return 0; }
    void Click() override { Unsupported(); }
    void Focus() override { Unsupported(); }
    std::string Name() override { return {}; }
    std::string Value() override { return Opt().value; }
    void SetValue(const char*, size_t) override { Unsupported(); }
    bool Checked() override { return false; }
    void SetChecked(bool) override { Unsupported(); }
    std::string Src() override { return {}; }
    int SelectedIndex() override { return -1; }
    void SetSelectedIndex(int) override { Unsupported(); }
    int Length() override { return 0; }
    std::unique_ptr<IHtmlElementCollection> Options() override { Unsupported(); }
    std::string Text() override { return Opt().text; }
    // The index recorded in the snapshot, not this object's own position m_option.
    int Index() override { return Opt().index; }

private:
    // Being noreturn lets Options() above call it without returning a value.
    [[noreturn]] static void Unsupported() { throw IeAutomationError(kIeStatusNoObject, "not an option member"); }
    // Keeps m_doc valid: the tree owns its FrameDocs, and the classes here hold them by plain
    // reference. An element can therefore outlive the collection or document it came from.
    // Dropping this member would leave m_doc dangling.
    TreePtr m_tree;
    FrameDoc& m_doc;
    int m_select;
    int m_option;
};

// The options of one selection list. m_select must be the index of a SELECT element, which
// DtElement::Options checks before making this object.
class DtOptions final : public IHtmlElementCollection {
public:
    DtOptions(TreePtr tree, FrameDoc& doc, int select) : m_tree(std::move(tree)), m_doc(doc), m_select(select) {}
    int Length() override { return static_cast<int>(m_doc.Rec(m_select).options.size()); }
    std::unique_ptr<IHtmlElement> Item(int index) override {
        if (index < 0 || index >= Length()) return nullptr;
        return std::make_unique<DtOption>(m_tree, m_doc, m_select, index);
    }
    std::unique_ptr<IHtmlElementCollection> Tags(const std::string&) override {
        throw IeAutomationError(kIeStatusNoObject, "tags() on options");
    }

private:
    TreePtr m_tree;
    FrameDoc& m_doc;
    int m_select;
};

// One element, known by its index in the document's snapshot. Reads answer from the snapshot
// without asking the page; writes are queued in the FrameDoc and reach the page on Commit, or
// before a click or focus made through this class.
class DtElement final : public IHtmlElement {
public:
    DtElement(TreePtr tree, FrameDoc& doc, int index) : m_tree(std::move(tree)), m_doc(doc), m_index(index) {}
    // Rec does not take the snapshot itself, so the index must come from one that is already
    // loaded, as the indexes in Forms(), Inputs() and BodyIndex() do.
    ElementRec& R() { return m_doc.Rec(m_index); }
    std::string TagName() override { return R().tag; }
    std::string Id() override { return R().id; }
    // TYPE is the one attribute the snapshot can answer for. Nothing is returned for other names,
    // even if the element in the page has such an attribute.
    std::optional<std::string> GetAttribute(const std::string& name) override {
        if (qk::EqualsNoCase(name, "TYPE") && R().hasType) return R().type;
        return std::nullopt;
    }
    int SourceIndex() override { return R().sourceIndex; }
    // Sizes are asked for the body alone, because measuring makes the page lay itself out. A 0 for
    // another element means not measured, not invisible.
    int OffsetWidth() override { return m_index == m_doc.BodyIndex() ? m_doc.BodyWidth() : 0; }
    int OffsetHeight() override { return m_index == m_doc.BodyIndex() ? m_doc.BodyHeight() : 0; }
    void Click() override { Act("click"); }
    void Focus() override { Act("focus"); }
    std::string Name() override { return R().name; }
    std::string Value() override { return std::string(R().value.view()); }
    void SetValue(const char* data, size_t size) override { m_doc.QueueText(m_index, data, size); }
    bool Checked() override { return R().checked != 0; }
    void SetChecked(bool checked) override { m_doc.QueueChecked(m_index, checked); }
    std::string Src() override { return R().src; }
    int SelectedIndex() override { return R().selectedIndex; }
    void SetSelectedIndex(int index) override { m_doc.QueueSelectedIndex(m_index, index); }
    int Length() override { return R().length; }
    // Throws for anything but a SELECT, so that an empty collection means a list without options.
    std::unique_ptr<IHtmlElementCollection> Options() override {
        if (!qk::EqualsNoCase(R().tag, "SELECT")) throw IeAutomationError(kIeStatusNoObject, "not a selection list");
        return std::make_unique<DtOptions>(m_tree, m_doc, m_index);
    }
    std::string Text() override { return {}; }
    int Index() override { return 0; }

private:
    // CommitAll covers the documents of the whole tree, not just this one: a click in one frame
    // may submit or replace values queued for another.
    void Act(const char* what) {
        // Values written before a click or focus must be in the page first.
        m_tree->CommitAll();
        m_doc.Act(m_index, what);
    }
    TreePtr m_tree;
    FrameDoc& m_doc;
    int m_index;
};

// A negative index stands for no element and gives null. Body() relies on this: BodyIndex starts
// at -1, so a document without a body yields null and not an exception from Rec.
std::unique_ptr<IHtmlElement> MakeElement(const TreePtr& tree, FrameDoc& doc, int index) {
    if (index < 0) return nullptr;
    return std::make_unique<DtElement>(tree, doc, index);
}

// A list of element indexes of one document (a tags() result).
class DtIndexCollection final : public IHtmlElementCollection {
public:
    // The items are indexes into the document's element records; a position in this collection
    // must go through m_items first. With items {4, 9}, Item(1) is element 9.
    DtIndexCollection(TreePtr tree, FrameDoc& doc, std::vector<int> items)
        : m_tree(std::move(tree)), m_doc(doc), m_items(std::move(items)) {}
    int Length() override { return static_cast<int>(m_items.size()); }
    std::unique_ptr<IHtmlElement> Item(int index) override {
        if (index < 0 || index >= Length()) return nullptr;
        return MakeElement(m_tree, m_doc, m_items[static_cast<size_t>(index)]);
    }
    // Narrows the list by tag, ignoring case and keeping the order. If elements 4, 9 and 12 have
    // the tags INPUT, SELECT and input, then Tags("INPUT") gives {4, 12}.
    std::unique_ptr<IHtmlElementCollection> Tags(const std::string& tag) override {
        std::vector<int> kept;
        for (int i : m_items)
            if (qk::EqualsNoCase(m_doc.Rec(i).tag, tag)) kept.push_back(i);
        return std::make_unique<DtIndexCollection>(m_tree, m_doc, std::move(kept));
    }

private:
    TreePtr m_tree;
    FrameDoc& m_doc;
    std::vector<int> m_items;
};

// document.all: the walker only ever asks it for tags("INPUT"), which the
// snapshot holds; the whole list is not read.
class DtAll final : public IHtmlElementCollection {
public:
    DtAll(TreePtr tree, FrameDoc& doc) : m_tree(std::move(tree)), m_doc(doc) {}
    // Throws rather than returning 0, which a caller would take for an empty page.
    int Length() override { throw IeAutomationError(kIeStatusNoObject, "document.all is not read whole"); }
    std::unique_ptr<IHtmlElement> Item(int) override {
        throw IeAutomationError(kIeStatusNoObject, "document.all is not read whole");
    }
    std::unique_ptr<IHtmlElementCollection> Tags(const std::string& tag) override {
        if (!qk::EqualsNoCase(tag, "INPUT")) throw IeAutomationError(kIeStatusNoObject, "only INPUT elements are read");
        // The collection gets its own copy of the input list.
        return std::make_unique<DtIndexCollection>(m_tree, m_doc, m_doc.Inputs());
    }

private:
    TreePtr m_tree;
    FrameDoc& m_doc;
};

// One form, known by its position in the snapshot's form list. Its items are element indexes, so a
// form's field and the same field reached through document.all share one record.
class DtForm final : public IHtmlFormElement {
public:
    DtForm(TreePtr tree, FrameDoc& doc, int form) : m_tree(std::move(tree)), m_doc(doc), m_form(form) {}
    const std::vector<int>& Items() { return m_doc.Forms().at(static_cast<size_t>(m_form)); }
    int Length() override { return static_cast<int>(Items().size()); }
    std::unique_ptr<IHtmlElement> Item(int index) override {
        if (index < 0 || index >= Length()) return nullptr;
        return MakeElement(m_tree, m_doc, Items()[static_cast<size_t>(index)]);
    }

private:
    TreePtr m_tree;
    FrameDoc& m_doc;
    int m_form;
};

class DtForms final : public IHtmlFormCollection {
public:
    DtForms(TreePtr tree, FrameDoc& doc) : m_tree(std::move(tree)), m_doc(doc) {}
    int Length() override { return static_cast<int>(m_doc.Forms().size()); }
    std::unique_ptr<IHtmlFormElement> Item(int index) override {
        if (index < 0 || index >= Length()) return nullptr;
        return std::make_unique<DtForm>(m_tree, m_doc, index);
    }

private:
    TreePtr m_tree;
    FrameDoc& m_doc;
};

class DtWindow;

class DtFrames final : public IHtmlFramesCollection {
public:
    DtFrames(TreePtr tree, FrameDoc& doc) : m_tree(std::move(tree)), m_doc(doc) {}
    int Length() override { return m_doc.FrameCount(); }
    // Defined after DtWindow, which must be complete before one can be made here. The types form a
    // circle: frames give windows, windows give documents, and documents give frames again.
    std::unique_ptr<IHtmlWindow> Item(int index) override;

private:
    TreePtr m_tree;
    FrameDoc& m_doc;
};

// One document of the tree, either the top one or a frame's. Documents, forms and elements made
// from the same tree share its snapshots and write queues, so Commit on one of them sends what was
// queued through the others.
class DtDocument final : public IHtmlDocument {
public:
    // The default of false applies to the frame documents DtWindow makes. An in-page fill starts
    // at the top document and covers the frames below it, so a frame's document declines to start
    // one of its own.
    DtDocument(TreePtr tree, FrameDoc& doc, bool fillInPage = false)
        : m_tree(std::move(tree)), m_doc(doc), m_fillInPage(fillInPage) {}
    std::string Url() override { return m_doc.Url(); }
    std::string Title() override { return m_doc.Title(); }
    std::unique_ptr<IHtmlFormCollection> Forms() override {
        // Reading the page here makes a failure show up in this call, before a collection is
        // handed out.
        m_doc.EnsureSnapshot();
        return std::make_unique<DtForms>(m_tree, m_doc);
    }
    std::unique_ptr<IHtmlFramesCollection> Frames() override {
        m_doc.EnsureSnapshot();
        return std::make_unique<DtFrames>(m_tree, m_doc);
    }
    std::unique_ptr<IHtmlElementCollection> All() override {
        m_doc.EnsureSnapshot();
        return std::make_unique<DtAll>(m_tree, m_doc);
    }
    std::unique_ptr<IHtmlElement> Body() override { return MakeElement(m_tree, m_doc, m_doc.BodyIndex()); }
    // The point is in this document's view, but the element may lie in a frame. It must be wrapped
    // with the document that was returned, since its index means nothing in m_doc.
    std::unique_ptr<IHtmlElement> ElementFromPoint(int x, int y) override {
        auto [doc, index] = m_doc.ElementAt(x, y);
        if (!doc) return nullptr;
        return MakeElement(m_tree, *doc, index);
    }
    void Commit() override { m_tree->CommitAll(); }
    // False means nothing was done and the caller has to walk the elements itself. True means the
    // fill was run, though frames that could not be reached are left out of the answer.
    bool FillInPage(const InPageFillRequest& request, InPageFillAnswer& answer) override {
        if (!m_fillInPage) return false;
        FillDocuments(*m_tree, m_doc, request, answer, m_walked);
        return true;
    }
    // The position counts through the elements recorded by FillInPage, so before a fill any
    // position throws. Unlike DtElement::Act there is no commit first: the page wrote these values
    // itself, and they never went through the queue.
    void ActOnWalked(size_t position, bool click) override {
        if (position >= m_walked.size()) throw IeAutomationError(kIeStatusNoObject, "no such walked element");
        m_walked[position].first->Act(m_walked[position].second, click ? "click" : "focus");
    }

private:
    TreePtr m_tree;
    FrameDoc& m_doc;
    bool m_fillInPage;
    // The pointers are into documents owned by m_tree, and stay valid for as long as this object
    // holds it.
    std::vector<std::pair<FrameDoc*, int>> m_walked;
};

// A child frame, known by its number in the parent. Its document is looked up when asked for, not
// when the window is made, so a frame that has no document still counts in Length() and yields a
// window.
class DtWindow final : public IHtmlWindow {
public:
    DtWindow(TreePtr tree, FrameDoc& parent, int index) : m_tree(std::move(tree)), m_parent(parent), m_index(index) {}
    // The temporary document is gone after this statement; the returned frames hold their own
    // share of the tree and do not depend on it.
    std::unique_ptr<IHtmlFramesCollection> Frames() override { return Document()->Frames(); }
    std::unique_ptr<IHtmlDocument> Document() override {
        QString frame = m_parent.ChildFrameId(m_index);
        // Throws instead of returning null, so Frames() above can use the result without a check.
        if (frame.isEmpty()) throw IeAutomationError(kIeStatusNoObject, "frame has no document");
        return std::make_unique<DtDocument>(m_tree, m_tree->Child(m_parent, frame));
    }

private:
    TreePtr m_tree;
    FrameDoc& m_parent;
    int m_index;
};

std::unique_ptr<IHtmlWindow> DtFrames::Item(int index) {
    if (index < 0 || index >= Length()) return nullptr;
    return std::make_unique<DtWindow>(m_tree, m_doc, index);
}

}  // namespace

// `doc` must belong to `tree`, because holding the tree is what keeps the reference valid.
std::unique_ptr<IHtmlDocument> MakeDocument(std::shared_ptr<DocTree> tree, FrameDoc& doc, bool fillInPage) {
    return std::make_unique<DtDocument>(std::move(tree), doc, fillInPage);
}

}  // namespace qk::ie
