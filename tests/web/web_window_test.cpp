// Browser windows as X11 windows: a visible Chromium under the session's X
// server, the window-to-page mapping, the element under a screen point
// (frames included) and the automatic login's view of browser windows.

#include <QJsonArray>

#include <memory>

#include "WebTestEnv.h"
#include "iesupport/IeWebPageSource.h"

// After Qt and GoogleTest: Xlib defines Bool, Status and None as macros.
#include <X11/Xlib.h>

namespace qk::webtest {
namespace {

class WebWindowTest : public WebTest {
protected:
    static void SetUpTestSuite() {
        s_headed = true;
        WebTest::SetUpTestSuite();
    }
    // The screen point of a page point (an expression giving [x, y] in the
    // top page's view), placed the way the page itself sees the screen.
    ie::IePoint ScreenPoint(ie::WndHandle w, const std::string& pagePoint) {
        QJsonValue v = Eval(w, "(() => { const p = " + pagePoint +
                                   "; return [Math.round(screenX + (outerWidth - innerWidth) / 2 + p[0]), "
                                   "Math.round(screenY + outerHeight - innerHeight + p[1])]; })()");
        return {v.toArray().at(0).toInt(), v.toArray().at(1).toInt()};
    }
};

struct XDisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};

TEST_F(WebWindowTest, BrowserWindowsAreX11WindowsOfOurBrowser) {
    ie::WndHandle w = Open("/login");
    ASSERT_NE(w, 0u);
    EXPECT_EQ(w & ie::kHeadlessWindowBit, 0u) << "a real X window";
    IePointInfo info;
    ASSERT_TRUE(IEGetWndInfo(Automation(), w, info));
    EXPECT_EQ(info.topWindow, w);
    EXPECT_NE(info.windowTitle.find("Login"), std::string::npos) << info.windowTitle;

    // A window of another program is not a browser, though its title is kept.
    std::unique_ptr<Display, XDisplayCloser> d(XOpenDisplay(nullptr));
    ASSERT_TRUE(d);
    Window other = XCreateSimpleWindow(d.get(), DefaultRootWindow(d.get()), 0, 0, 50, 50, 0, 0, 0);
    XStoreName(d.get(), other, "Not a browser");
    XSync(d.get(), False);
    IePointInfo otherInfo;
    EXPECT_FALSE(IEGetWndInfo(Automation(), static_cast<ie::WndHandle>(other), otherInfo));
    EXPECT_EQ(otherInfo.windowTitle, "Not a browser");
    XDestroyWindow(d.get(), other);
    XSync(d.get(), False);
    // A window that vanished is no browser either, and asking costs nothing else.
    EXPECT_FALSE(IEGetWndInfo(Automation(), static_cast<ie::WndHandle>(other), otherInfo));
    EXPECT_FALSE(IEConnectBrowser(Automation(), static_cast<ie::WndHandle>(other)));
}

TEST_F(WebWindowTest, WindowWithTabsAnswersForTheSelectedTab) {
    ie::WndHandle w = Open("/login");
    ASSERT_NE(w, 0u);
    const QString first = Automation().TargetOfWindow(w);
    Conn().Call("Target.activateTarget", QJsonObject{{"targetId", first}});
    QJsonObject tab = Conn().Call(
        "Target.createTarget",
        QJsonObject{{"url", QString::fromStdString(Url("/kinds"))}, {"newWindow", false}, {"background", false}});
    const QString second = tab.value("targetId").toString();
    ASSERT_EQ(Automation().WindowOfTarget(second), w) << "the tab opened in the same window";
    CIePageInfo page;
    for (int i = 0; i < 40 && !(IEGetPageInfo(Automation(), w, &page, true) && page.Title() == "Kinds"); ++i)
        Conn().Pump(50);
    EXPECT_EQ(page.Title(), "Kinds");
    Conn().Call("Target.activateTarget", QJsonObject{{"targetId", first}});
    for (int i = 0; i < 40 && !(IEGetPageInfo(Automation(), w, &page, true) && page.Title() == "Login"); ++i)
        Conn().Pump(50);
    EXPECT_EQ(page.Title(), "Login");
    Conn().Call("Target.closeTarget", QJsonObject{{"targetId", second}});
}

TEST_F(WebWindowTest, ElementUnderAScreenPointIncludingFrames) {
    ie::WndHandle w = Open("/twoframes");
    ASSERT_NE(w, 0u);
    Conn().Call("Target.activateTarget", QJsonObject{{"targetId", Automation().TargetOfWindow(w)}});
    // Both frames show the same page; the same-site one tells where its input lies.
    const std::string inFrame =
        "((f) => { const r = f.getBoundingClientRect(); "
        "const i = document.querySelectorAll('iframe')[0].contentDocument.forms[0].fuser.getBoundingClientRect(); "
        "return [r.left + f.clientLeft + i.left + 4, r.top + f.clientTop + i.top + 4]; })";
    struct Case {
        std::string point;
        const char* id;
    } cases[] = {
        {"((r) => [r.left + 4, r.top + 4])(document.forms[0].top.getBoundingClientRect())", "Itxt_top"},
        {inFrame + "(document.querySelectorAll('iframe')[0])", "Itxt_fuser"},  // same-site frame
        {inFrame + "(document.querySelectorAll('iframe')[1])", "Itxt_fuser"},  // cross-site frame
    };
    for (const auto& c : cases) {
        ie::IePoint p = ScreenPoint(w, c.point);
        IePointInfo info;
        ASSERT_TRUE(IEGetPointInfo(Automation(), p.x, p.y, info)) << c.point << " at " << p.x << "," << p.y;
        ASSERT_NE(info.element, nullptr) << c.point;
        EXPECT_EQ(info.element->Id(), c.id);
        EXPECT_EQ(info.title, "Two frames");
        EXPECT_EQ(info.address, Url("/twoframes"));
    }
    // The browser's own tool bar lies outside the page view.
    QJsonValue top = Eval(w, "[screenX + 40, screenY + 10]");
    IePointInfo bar;
    EXPECT_FALSE(IEGetPointInfo(Automation(), top.toArray().at(0).toInt(), top.toArray().at(1).toInt(), bar));
}

TEST_F(WebWindowTest, PageOpensWhileTheBrowserEndsAfterItsLastWindowClosed) {
    // Closing the last window ends a visible browser; until it has gone it
    // still answers but opens no window.
    ASSERT_NE(Open("/login"), 0u);
    const pid_t before = Conn().BrowserPid();
    for (const auto& p : Conn().PageTargets()) Conn().Call("Target.closeTarget", QJsonObject{{"targetId", p.targetId}});
    m_opened.clear();
    for (int i = 0; i < 200; ++i) {
        try {
            if (Conn().PageTargets().empty()) break;
        } catch (const ie::IeAutomationError&) {
            break;  // already gone
        }
        Conn().Pump(20);
    }
    ie::WndHandle w = Open("/login");
    ASSERT_NE(w, 0u);
    EXPECT_NE(Conn().BrowserPid(), before) << "a new browser";
    IePointInfo info;
    ASSERT_TRUE(IEGetWndInfo(WebTest::Automation(), w, info));
    EXPECT_NE(info.windowTitle.find("Login"), std::string::npos) << info.windowTitle;
}

TEST_F(WebWindowTest, WebPageSourceReportsAddressTitleAndLoadState) {
    CIeWebPageSource source(Automation());
    ie::WndHandle w = Open("/login");
    ASSERT_NE(w, 0u);
    ASSERT_EQ(source.BrowserWindowOf(w), std::optional<qk::WindowHandle>(w));
    auto page = source.CurrentPage(w);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->address, Url("/login"));
    EXPECT_EQ(page->title, "Login");
    EXPECT_TRUE(page->complete);
    EXPECT_FALSE(source.BrowserWindowOf(0));
    EXPECT_FALSE(source.CurrentPage(0));

    // A page whose image is still coming is not complete yet.
    ie::WndHandle loading = IEOpenExplorer(Automation(), Url("/loading"), 0, 1);
    EXPECT_EQ(loading, 0u);
    ie::WndHandle slow = 0;
    for (const auto& p : Conn().PageTargets())
        if (p.url == QString::fromStdString(Url("/loading"))) slow = Automation().WindowOfTarget(p.targetId);
    ASSERT_NE(slow, 0u);
    m_opened.push_back(slow);
    auto pending = source.CurrentPage(slow);
    ASSERT_TRUE(pending);
    EXPECT_FALSE(pending->complete);
}

}  // namespace
}  // namespace qk::webtest
