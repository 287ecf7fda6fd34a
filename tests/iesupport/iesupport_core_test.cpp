// The platform-free rules of the web module: the fill options of an entry,
// image button names, radio packing, element matching and the walk order.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FakeDom.h"
#include "iesupport/ElPosInfo.h"
#include "iesupport/IeFillFlags.h"
#include "iesupport/IeSupport.h"
#include "iesupport/WebFillOptions.h"
#include "supportlog/IeSuppLog.h"

namespace qk {

namespace {

using namespace ie;

std::unique_ptr<CIePageInfo> Page(const std::string& address, const std::string& title) {
    auto p = std::make_unique<CIePageInfo>();
    p->SetAddress(address);
    p->SetTitle(title);
    return p;
}

TEST(WebFillPlan, PresetsAndAdjustmentsInOrder) {
    auto full = Page("http://a/", "A");
    struct Case {
        const char* name;
        int mode;
        uint32_t entryFlags;
        uint32_t requestFlags;
        uint32_t options;
    } cases[] = {
        {"mode 1", 1, kEntryFlag0002, 0, 0x17},
        {"unknown mode", 9, kEntryFlag0002, 0, 0x17},
        {"mode 2", 2, kEntryFlag0002, 0, 0x07},
        {"mode 3", 3, kEntryFlag0002, 0, 0x03},
        {"mode 4", 4, kEntryFlag0002, 0, 0x20},
        {"entry flag 2 clear", 1, 0, 0, 0x1F},
        {"request 8", 3, kEntryFlag0002, kReqPassThrough, 0x0B},
        {"request 4 drops page checks", 1, kEntryFlag0002, kReqNoPageChecks, 0x14},
        {"request 1 password only", 1, kEntryFlag0002, kReqPasswordOnly, 0x217},
        {"request 2 all but password", 1, kEntryFlag0002, kReqAllButPassword, 0x817},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IeWebFillPlan(c.mode, c.entryFlags, full.get(), c.requestFlags).options, c.options) << c.name;
    EXPECT_EQ(IeWebFillPlan(1, kEntryFlag0002, Page("", "A").get(), 0).options, 0x15u);
    EXPECT_EQ(IeWebFillPlan(1, kEntryFlag0002, Page("http://a/", "").get(), 0).options, 0x16u);
    EXPECT_EQ(IeWebFillPlan(1, 0, nullptr, 0).options, kNoFillOptions);
}

TEST(WebFillPlan, NewWindowAnswer) {
    auto withAddress = Page("http://a/", "A");
    auto noAddress = Page("", "A");
    EXPECT_TRUE(IeWebFillPlan(1, kEntryOpenNewWindow, withAddress.get(), 0).openNewWindow);
    EXPECT_FALSE(IeWebFillPlan(1, 0, withAddress.get(), 0).openNewWindow);
    // The flag needs the address check kept.
    EXPECT_FALSE(IeWebFillPlan(4, kEntryOpenNewWindow, withAddress.get(), 0).openNewWindow);
    EXPECT_FALSE(IeWebFillPlan(1, kEntryOpenNewWindow, withAddress.get(), kReqNoPageChecks).openNewWindow);
    EXPECT_TRUE(IeWebFillPlan(4, 0, withAddress.get(), kReqOpenNewWindow).openNewWindow);
    auto empty = IeWebFillPlan(1, kEntryOpenNewWindow, noAddress.get(), kReqOpenNewWindow);
    EXPECT_FALSE(empty.openNewWindow);
    EXPECT_TRUE(empty.clearTargetWindow);
    EXPECT_FALSE(
        IeWebFillPlan(1, kEntryOpenNewWindow, withAddress.get(), kReqOpenNewWindow | kReqNoNewWindow).openNewWindow);
}

TEST(IeImageButtonName, ShortNameRules) {
    EXPECT_EQ(IeImageButtonName("http://host/img/go.gif", 12), "12:go.gif");
    EXPECT_EQ(IeImageButtonName("go.gif", 3), "3:go.gif");                 // ten characters or fewer
    EXPECT_EQ(IeImageButtonName("http://host/a/b.g", 1), "1:host/a/b.g");  // "/b.g" is too short: last ten
    EXPECT_EQ(IeImageButtonName("http://host/a/bc.gif", 0), "0:bc.gif");
    EXPECT_EQ(IeImageButtonName("c:\\images\\ok.png", 5), "5:ok.png");
    EXPECT_EQ(IeImageButtonName("abcdefghijklmnop", 2), "2:ghijklmnop");  // no separator
}

std::unique_ptr<CIeElementDesc> Radio(const std::string& name, const std::string& value, bool checked) {
    auto e = std::make_unique<CIeElementDesc>(kElRadio, name);
    auto r = std::make_unique<CIeElemRadioDesc>();
    r->SetValue(value);
    r->SetChecked(checked ? 1 : 0);
    e->SetRadio(std::move(r));
    e->MakeElementId();
    return e;
}

TEST(IEPackRadioButtonItems, GroupsByNameInPageOrder) {
    CIePageInfo page;
    page.AddElement(Radio("sex", "m", false));
    page.AddElement(std::make_unique<CIeElementDesc>(kElText, "user"));
    page.AddElement(Radio("sex", "f", true));
    page.AddElement(Radio("color", "red", false));
    page.AddElement(Radio("sex", "x", false));
    page.AddElement(Radio("color", "blue", false));
    IEPackRadioButtonItems(page);
    ASSERT_EQ(page.ElementCount(), 3);
    EXPECT_EQ(page.GetElement(0)->Id(), "Irad_sex");
    EXPECT_EQ(page.GetElement(0)->Radio()->GroupValues(), (std::vector<std::string>{"m", "f", "x"}));
    EXPECT_EQ(page.GetElement(0)->Radio()->SelIndex(), 1);
    EXPECT_EQ(page.GetElement(1)->Type(), kElText);
    EXPECT_EQ(page.GetElement(2)->Radio()->GroupValues(), (std::vector<std::string>{"red", "blue"}));
    EXPECT_EQ(page.GetElement(2)->Radio()->SelIndex(), 0) << "none checked keeps 0";
}

TEST(IeSetElMatch, SameTypeAndIdentifierCaseSensitive) {
    CIeElementDesc a(kElText, "user"), b(kElText, "user"), c(kElText, "User"), d(kElPassword, "user");
    for (auto* e : {&a, &b, &c, &d}) e->MakeElementId();
    EXPECT_TRUE(IeSetElMatch(a, b));
    EXPECT_FALSE(IeSetElMatch(a, c));
    EXPECT_FALSE(IeSetElMatch(a, d));
}

std::vector<std::string> Walk(CElPosInfo& walker) {
    std::vector<std::string> names;
    while (auto e = walker.GetNext()) names.push_back(e->Name());
    return names;
}

TEST(CElPosInfo, FrameThatFailsIsSkippedAndRestartRepeatsTheWalk) {
    using fakedom::Doc;
    auto inner = std::make_shared<Doc>(Doc{{{"c1"}}, {}, {}, false});
    auto broken = std::make_shared<Doc>(Doc{{{"never"}}, {}, {}, true});
    auto framed = std::make_shared<Doc>(Doc{{{"b1", "b2"}}, {}, {inner}, false});
    auto sibling = std::make_shared<Doc>(Doc{{{"s1"}}, {}, {}, false});
    auto top = std::make_shared<Doc>(Doc{{{"a1"}, {}, {"a2"}}, {"img"}, {framed, broken, sibling}, false});
    auto doc = fakedom::MakeDocument(top);
    CElPosInfo walker;
    walker.Init(*doc);
    const std::vector<std::string> expected = {"a1", "a2", "c1", "b1", "b2", "s1", "img"};
    EXPECT_EQ(Walk(walker), expected);
    EXPECT_EQ(walker.WalkPos(), 8) << "the call that finds nothing counts too";
    walker.ResetPos();
    EXPECT_EQ(walker.WalkPos(), 0);
    EXPECT_EQ(Walk(walker), expected);
}

TEST(CElPosInfo, FramesFiveLevelsDeepAreSkipped) {
    using fakedom::Doc;
    std::shared_ptr<Doc> deepest;
    for (int n = 7; n >= 1; --n)
        deepest = std::make_shared<Doc>(
            Doc{{{"d" + std::to_string(n)}},
                {},
                deepest ? std::vector<std::shared_ptr<Doc>>{deepest} : std::vector<std::shared_ptr<Doc>>{},
                false});
    auto top = std::make_shared<Doc>(Doc{{}, {}, {deepest}, false});
    auto doc = fakedom::MakeDocument(top);
    CElPosInfo walker;
    walker.Init(*doc);
    EXPECT_EQ(Walk(walker), (std::vector<std::string>{"d4", "d3", "d2", "d1"}));
}

// One browser window showing a fake document, for the trace texts of the
// functions that open and read a page.
class OneWindowAutomation final : public IBrowserAutomation, public IWindowOps {
public:
    static constexpr WndHandle kWindow = 0x4201;
    explicit OneWindowAutomation(std::shared_ptr<fakedom::Doc> doc) : m_doc(std::move(doc)) {}

    std::unique_ptr<IShellWindows> CreateShellWindows() override {
        struct Windows final : IShellWindows {
            explicit Windows(OneWindowAutomation& a) : a(a) {}
            int Count() override { return 1; }
            std::unique_ptr<IWebBrowser> Item(int) override { return a.CreateBrowser(); }
            OneWindowAutomation& a;
        };
        return std::make_unique<Windows>(*this);
    }
    std::unique_ptr<IWebBrowser> CreateBrowser() override {
        struct Browser final : IWebBrowser {
            explicit Browser(std::shared_ptr<fakedom::Doc> d) : doc(std::move(d)) {}
            void SetVisible(bool) override {}
            void GoHome() override {}
            void Navigate(const std::string&) override {}
            int ReadyState() override { return kReadyStateComplete; }
            std::unique_ptr<IHtmlDocument> Document() override { return fakedom::MakeDocument(doc); }
            WndHandle Hwnd() override { return kWindow; }
            std::shared_ptr<fakedom::Doc> doc;
        };
        return std::make_unique<Browser>(m_doc);
    }
    IWindowOps& WindowOps() override { return *this; }

    bool IsWindow(WndHandle w) override { return w == kWindow; }
    WndHandle TopLevelWindow(WndHandle w) override { return w; }
    std::string WindowText(WndHandle) override { return "Fake"; }
    bool IsBrowserView(WndHandle top) override { return top == kWindow; }
    WndHandle WindowFromPoint(IePoint) override { return kWindow; }
    bool ClientRect(WndHandle, IeRect& rect) override {
        rect = {0, 0, 800, 600};
        return true;
    }
    bool ScreenToClient(WndHandle, IePoint&) override { return true; }
    void Sleep(int) override {}

private:
    std::shared_ptr<fakedom::Doc> m_doc;
};

TEST(SupportLogTrace, AddressesAreTracedWithoutTheirUserNameAndPassword) {
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "qk-ietrace-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string address = "http://bob:AddressPass7@127.0.0.1/login";
    auto doc = std::make_shared<fakedom::Doc>(fakedom::Doc{{{"user"}}, {}, {}, false, address});
    OneWindowAutomation automation(doc);
    IeSetSuppLogFolder(folder);
    IeSetSuppLog(true);

    EXPECT_EQ(IEOpenExplorer(automation, address, 0, 3), OneWindowAutomation::kWindow);
    CIePageInfo page;
    EXPECT_TRUE(IEGetPageInfo(automation, OneWindowAutomation::kWindow, &page, true));
    EXPECT_EQ(page.Address(), address) << "only the trace hides the password";
    uint32_t options = 0;
    IeSetPageContent(automation, OneWindowAutomation::kWindow, page, options, nullptr);
    IePointInfo info;
    IEGetPointInfo(automation, 10, 10, info);

    IeSetSuppLog(false);
    IeSetSuppLogFolder("");
    std::stringstream text;
    text << std::ifstream(fs::path(folder) / "IeSuppLog.txt").rdbuf();
    fs::remove_all(folder);
    EXPECT_NE(text.str().find("http://***@127.0.0.1/login"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("AddressPass7"), std::string::npos) << text.str();
}

}  // namespace

}  // namespace qk
