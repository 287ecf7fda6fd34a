/*
 * Serves a small in-memory document tree through the browser interfaces, so that code walking
 * forms, images and frames can run without a browser. MakeDocument wraps a Doc; from there
 * Document hands out collections, and a frame leads through Window to a nested Document. Wrappers
 * are made anew on request and share the Doc or copy names from it, so none depends on the wrapper
 * it came from staying alive.
 */
#include "FakeDom.h"

namespace qk::fakedom {

namespace {

using namespace ie;

// An input known by its name and by whether it is an image. Setters are ignored, so Value stays
// empty after SetValue, and SourceIndex is 1 for each element and cannot tell two of them apart.
class Element final : public IHtmlElement {
public:
    Element(std::string name, bool image) : m_name(std::move(name)), m_image(image) {}
    std::string TagName() override { return "INPUT"; }
    std::string Id() override { return {}; }
    // The attribute name is not looked at: whatever is asked for, the answer is the input's type.
    std::optional<std::string> GetAttribute(const std::string&) override { return m_image ? "image" : "text"; }
    int SourceIndex() override { return 1; }
    int OffsetWidth() override { return 0; }
    int OffsetHeight() override { return 0; }
    void Click() override {}
    void Focus() override {}
    std::string Name() override { return m_name; }
    std::string Value() override { return {}; }
    void SetValue(const char*, size_t) override {}
    bool Checked() override { return false; }
    void SetChecked(bool) override {}
    std::string Src() override { return m_name; }
    int SelectedIndex() override { return -1; }
    void SetSelectedIndex(int) override {}
    int Length() override { return 0; }
    std::unique_ptr<IHtmlElementCollection> Options() override { return nullptr; }
    std::string Text() override { return {}; }
    int Index() override { return 0; }

private:
    std::string m_name;
    bool m_image;
};

// Flattens the document into one list, the inputs of the forms in order and then the images. With
// forms {a, b} and {c} and one image i, Length is 4, Item(3) is the image and Item(4) is null. The
// list is filled once, in the constructor, so later changes to the Doc do not show in it.
class Inputs final : public IHtmlElementCollection {
public:
    explicit Inputs(std::shared_ptr<Doc> d) : m_doc(std::move(d)) {
        for (const auto& f : m_doc->forms)
            for (const auto& n : f) m_items.push_back({n, false});
        for (const auto& n : m_doc->images) m_items.push_back({n, true});
    }
    int Length() override { return static_cast<int>(m_items.size()); }
    std::unique_ptr<IHtmlElement> Item(int i) override {
        if (i < 0 || i >= Length()) return nullptr;
        return std::make_unique<Element>(m_items[i].first, m_items[i].second);
    }
    // The tag name is ignored, which fits a list where each element is an INPUT. The new list is
    // built from the Doc as it stands now.
    std::unique_ptr<IHtmlElementCollection> Tags(const std::string&) override {
        return std::make_unique<Inputs>(m_doc);
    }

private:
    std::shared_ptr<Doc> m_doc;
    std::vector<std::pair<std::string, bool>> m_items;
};

// Holds its own copy of one form's names. Its elements are never images; those appear only in the
// list from Document::All.
class Form final : public IHtmlFormElement {
public:
    explicit Form(std::vector<std::string> names) : m_names(std::move(names)) {}
    int Length() override { return static_cast<int>(m_names.size()); }
    std::unique_ptr<IHtmlElement> Item(int i) override {
        if (i < 0 || i >= Length()) return nullptr;
        return std::make_unique<Element>(m_names[i], false);
    }

private:
    std::vector<std::string> m_names;
};

class Forms final : public IHtmlFormCollection {
public:
    explicit Forms(std::shared_ptr<Doc> d) : m_doc(std::move(d)) {}
    int Length() override { return static_cast<int>(m_doc->forms.size()); }
    std::unique_ptr<IHtmlFormElement> Item(int i) override {
        if (i < 0 || i >= Length()) return nullptr;
        return std::make_unique<Form>(m_doc->forms[i]);
    }

private:
    std::shared_ptr<Doc> m_doc;
};

class Window;

class Frames final : public IHtmlFramesCollection {
public:
    explicit Frames(std::shared_ptr<Doc> d) : m_doc(std::move(d)) {}
    int Length() override { return static_cast<int>(m_doc->frames.size()); }
    // Defined after Window, because creating one needs the complete type.
    std::unique_ptr<IHtmlWindow> Item(int i) override;

private:
    std::shared_ptr<Doc> m_doc;
};

class Document final : public IHtmlDocument {
public:
    explicit Document(std::shared_ptr<Doc> d) : m_doc(std::move(d)) {}
    std::string Url() override { return m_doc->url; }
    std::string Title() override { return "Fake"; }
    // The qualified name is needed because inside this class Forms means the method.
    std::unique_ptr<IHtmlFormCollection> Forms() override { return std::make_unique<fakedom::Forms>(m_doc); }
    std::unique_ptr<IHtmlFramesCollection> Frames() override { return std::make_unique<fakedom::Frames>(m_doc); }
    std::unique_ptr<IHtmlElementCollection> All() override { return std::make_unique<Inputs>(m_doc); }
    std::unique_ptr<IHtmlElement> Body() override { return nullptr; }
    std::unique_ptr<IHtmlElement> ElementFromPoint(int, int) override { return nullptr; }
    void Commit() override {}

private:
    std::shared_ptr<Doc> m_doc;
};

class Window final : public IHtmlWindow {
public:
    explicit Window(std::shared_ptr<Doc> d) : m_doc(std::move(d)) {}
    // Goes through Document(), so a broken frame throws here as well.
    std::unique_ptr<IHtmlFramesCollection> Frames() override { return Document()->Frames(); }
    std::unique_ptr<IHtmlDocument> Document() override {
        // Frames::Item still returns the window of a broken frame; the error comes only when its
        // document is asked for. A broken Doc given straight to MakeDocument does not pass through
        // here and does not throw.
        if (m_doc->broken) throw IeAutomationError(kIeStatusFailed, "frame document unavailable");
        return std::make_unique<fakedom::Document>(m_doc);
    }

private:
    std::shared_ptr<Doc> m_doc;
};

std::unique_ptr<IHtmlWindow> Frames::Item(int i) {
    if (i < 0 || i >= Length()) return nullptr;
    return std::make_unique<Window>(m_doc->frames[i]);
}

}  // namespace

// Takes a share in the Doc, so the tree stays alive while a wrapper still refers to it, even after
// the caller lets go.
std::unique_ptr<ie::IHtmlDocument> MakeDocument(std::shared_ptr<Doc> doc) {
    return std::make_unique<Document>(std::move(doc));
}

}  // namespace qk::fakedom
