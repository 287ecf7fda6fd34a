#pragma once
// The browser automation operations the web module is written against: the
// list of open browser windows, the browser object and the document object
// model (document, collections, form, frames, window, element with its input,
// selection and option members). One implementation drives Chromium over its
// DevTools pipe (IESupport/devtools); the page logic never sees the transport.
//
// Objects are owned by whoever asked for them (unique_ptr); destroying one is
// releasing it. A failed call throws IeAutomationError.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qk::ie {

// A native window handle (an X11 window id fits in 32 bits); 0 means none.
using WndHandle = uint32_t;

// A failed automation call. `dispatch` marks an error the browser reported
// itself (code and description), as opposed to a failed call (status code).
class IeAutomationError : public std::runtime_error {
public:
    IeAutomationError(uint32_t code, const std::string& description, bool dispatch = false)
        : std::runtime_error(description), m_code(code), m_dispatch(dispatch) {}
    uint32_t Code() const { return m_code; }
    bool IsDispatch() const { return m_dispatch; }

private:
    uint32_t m_code;
    bool m_dispatch;
};

// Status codes of IeAutomationError raised by the implementations.
enum IeStatus : uint32_t {
    kIeStatusFailed = 0x80004005,       // the call failed (browser gone, protocol error)
    kIeStatusNoObject = 0x80004003,     // a required object is missing
    kIeStatusPageChanged = 0x8000000A,  // the document was replaced while it was used
    kIeStatusTimeout = 0x800705B4,
    kIeStatusDialogOpen = 0x800704C7,  // the page shows a dialog (alert, confirm, prompt, leave) and waits for the user
};

class IHtmlElementCollection;

// Identity printed in the support log ("%08x").
inline unsigned IeObjId(const void* p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)); }

class IHtmlElement {
public:
    virtual ~IHtmlElement() = default;
    // IHTMLElement
    virtual std::string TagName() = 0;
    virtual std::string Id() = 0;
    // getAttribute(name, 0): the attribute when it is a text, else nullopt.
    virtual std::optional<std::string> GetAttribute(const std::string& name) = 0;
    virtual int SourceIndex() = 0;
    virtual int OffsetWidth() = 0;
    virtual int OffsetHeight() = 0;
    virtual void Click() = 0;
    // IHTMLControlElement
    virtual void Focus() = 0;
    // Text, password, option button, input button and selection list
    virtual std::string Name() = 0;
    virtual std::string Value() = 0;
    // The value may be a password: implementations keep no copy of it.
    virtual void SetValue(const char* data, size_t size) = 0;
    // IHTMLOptionButtonElement
    virtual bool Checked() = 0;
    virtual void SetChecked(bool checked) = 0;
    // IHTMLInputImage
    virtual std::string Src() = 0;
    // IHTMLSelectElement
    virtual int SelectedIndex() = 0;
    virtual void SetSelectedIndex(int index) = 0;
    virtual int Length() = 0;
    virtual std::unique_ptr<IHtmlElementCollection> Options() = 0;
    // IHTMLOptionElement (value as above)
    virtual std::string Text() = 0;
    virtual int Index() = 0;
};

class IHtmlElementCollection {
public:
    virtual ~IHtmlElementCollection() = default;
    virtual int Length() = 0;
    // item(index): nullptr when there is no element at the index.
    virtual std::unique_ptr<IHtmlElement> Item(int index) = 0;
    // tags(name): the elements of that tag name (ignoring case).
    virtual std::unique_ptr<IHtmlElementCollection> Tags(const std::string& tagName) = 0;
};

class IHtmlFormElement {
public:
    virtual ~IHtmlFormElement() = default;
    virtual int Length() = 0;
    virtual std::unique_ptr<IHtmlElement> Item(int index) = 0;
};

class IHtmlFormCollection {
public:
    virtual ~IHtmlFormCollection() = default;
    virtual int Length() = 0;
    virtual std::unique_ptr<IHtmlFormElement> Item(int index) = 0;
};

class IHtmlWindow;

class IHtmlFramesCollection {
public:
    virtual ~IHtmlFramesCollection() = default;
    virtual int Length() = 0;
    virtual std::unique_ptr<IHtmlWindow> Item(int index) = 0;
};

// A fill done by the page itself, one call per document. The caller decides for
// each stored element what is written when it matches (its value, nothing when the
// options leave it out); each document walks its elements in the walk order of
// CElPosInfo, describes each as IEGetElementInfo does, matches it with the first
// stored element of the same type and identifier (IeSetElMatch), writes with the
// same events as the element members, and answers what it matched and wrote.
struct InPageFillItem {
    enum Write : char {
        kNone = 0,
        kText = 'v',      // text: set the value
        kChecked = 'c',   // number: set the check box to it
        kRadio = 'r',     // text: check the button whose value it is
        kSelected = 's',  // number: select that index when the list is longer
    };
    int type = 0;
    std::string_view id;
    Write write = kNone;
    // Points into the caller's description (a value may be a password); valid for the call.
    std::string_view text;
    int number = 0;
};

struct InPageFillRequest {
    std::vector<InPageFillItem> items;
    // The identifier tag of each element type (index = type).
    std::vector<std::string_view> typeTags;
    // Checked on the top document (ASCII case ignored) before anything is written.
    bool checkTitle = false;
    bool checkAddress = false;
    std::string_view title;
    std::string_view address;
    // The identifier of the submit button; buttons with it are marked in the answer.
    std::string_view submitId;
};

struct InPageFillAnswer {
    std::string url;
    std::string title;
    // False when a page check failed: then nothing was written and `walk` is empty.
    bool pageOk = false;
    struct Walked {
        int stored = -1;  // index of the matched stored element, -1 when none
        bool written = false;
        bool submit = false;  // a button whose identifier is the submit identifier
    };
    // Every element of the walk, in walk order, all documents together.
    std::vector<Walked> walk;
};

class IHtmlDocument {
public:
    virtual ~IHtmlDocument() = default;
    virtual std::string Url() = 0;
    virtual std::string Title() = 0;
    virtual std::unique_ptr<IHtmlFormCollection> Forms() = 0;
    virtual std::unique_ptr<IHtmlFramesCollection> Frames() = 0;
    virtual std::unique_ptr<IHtmlElementCollection> All() = 0;
    virtual std::unique_ptr<IHtmlElement> Body() = 0;
    // The innermost element at the point, relative to the document's view.
    virtual std::unique_ptr<IHtmlElement> ElementFromPoint(int x, int y) = 0;
    // Values written through this document's elements (its frames included)
    // may be queued; this applies them. Throws when the page was replaced.
    virtual void Commit() = 0;
    // The fill inside the page (see InPageFillRequest); false when this document
    // cannot do it, and the caller walks the elements itself. Throws as the other
    // calls do.
    virtual bool FillInPage(const InPageFillRequest& /*request*/, InPageFillAnswer& /*answer*/) { return false; }
    // Clicks (or focuses) the element at a position of the last FillInPage's walk.
    virtual void ActOnWalked(size_t /*position*/, bool /*click*/) {
        throw IeAutomationError(kIeStatusNoObject, "no fill inside the page");
    }
};

class IHtmlWindow {
public:
    virtual ~IHtmlWindow() = default;
    virtual std::unique_ptr<IHtmlFramesCollection> Frames() = 0;
    virtual std::unique_ptr<IHtmlDocument> Document() = 0;
};

// ReadyState value of a page that has finished loading.
constexpr int kReadyStateInteractive = 3;
constexpr int kReadyStateComplete = 4;

class IWebBrowser {
public:
    virtual ~IWebBrowser() = default;
    virtual void SetVisible(bool visible) = 0;
    virtual void GoHome() = 0;
    virtual void Navigate(const std::string& address) = 0;
    virtual int ReadyState() = 0;
    virtual std::unique_ptr<IHtmlDocument> Document() = 0;
    // The top-level window of the browser window showing this page.
    virtual WndHandle Hwnd() = 0;
};

class IShellWindows {
public:
    virtual ~IShellWindows() = default;
    virtual int Count() = 0;
    // nullptr for an item that is gone.
    virtual std::unique_ptr<IWebBrowser> Item(int index) = 0;
};

struct IePoint {
    int x = 0;
    int y = 0;
};

struct IeRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Contains(IePoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

// The window-system operations the web module uses.
class IWindowOps {
public:
    virtual ~IWindowOps() = default;
    virtual bool IsWindow(WndHandle w) = 0;
    // The top-level window of w (w itself when it is one).
    virtual WndHandle TopLevelWindow(WndHandle w) = 0;
    virtual std::string WindowText(WndHandle w) = 0;
    // Whether a top-level window is one of our browser's windows and shows a
    // page; this stands for the page-view class test of the browser.
    virtual bool IsBrowserView(WndHandle top) = 0;
    virtual WndHandle WindowFromPoint(IePoint screen) = 0;
    // The page view's client rectangle (origin 0, 0) and the conversion of a
    // screen point into it.
    virtual bool ClientRect(WndHandle view, IeRect& rect) = 0;
    virtual bool ScreenToClient(WndHandle view, IePoint& point) = 0;
    virtual void Sleep(int milliseconds) = 0;
};

// The entry point: creates the objects that have no parent object.
class IBrowserAutomation {
public:
    virtual ~IBrowserAutomation() = default;
    virtual std::unique_ptr<IShellWindows> CreateShellWindows() = 0;
    // A new browser window (the browser is started when it does not run).
    virtual std::unique_ptr<IWebBrowser> CreateBrowser() = 0;
    virtual IWindowOps& WindowOps() = 0;
};

}  // namespace qk::ie
