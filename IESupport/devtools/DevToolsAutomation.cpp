/*
 * Answers the automation interface by translating between page targets, Chromium's window bounds
 * and window handles over one BrowserConnection. WindowsOfPages joins the three and puts selected
 * tabs first; CreateShellWindows hands its result out as a fixed list, and TargetOfWindow searches
 * it to get from a handle back to a page. Window questions go to the map that Map() keeps for the
 * running browser, while page questions build a short-lived DocTree. The browser and list objects
 * hold plain references to the automation, so it and its connection must outlive them.
 */
#include "DevToolsAutomation.h"

#include <algorithm>
#include <map>

#include "DevToolsDocument.h"

namespace qk::ie {

namespace {

// One page target (a tab), standing for a browser application object.
class DtBrowser final : public IWebBrowser {
public:
    // A window of 0 means not looked up yet; Hwnd then finds it on demand.
    DtBrowser(DevToolsAutomation& automation, QString targetId, WndHandle window = 0)
        : m_auto(automation), m_conn(automation.Connection()), m_target(std::move(targetId)), m_window(window) {}

    // Asking for false changes nothing; a page is never hidden from here.
    void SetVisible(bool visible) override {
        if (visible) m_conn.Call("Target.activateTarget", QJsonObject{{"targetId", m_target}});
    }
    // Our profile's home page is the blank page.
    void GoHome() override { Navigate("about:blank"); }
    void Navigate(const std::string& address) override {
        QJsonObject r = m_conn.Call("Page.navigate", QJsonObject{{"url", QString::fromStdString(address)}}, Session());
        // A loader id names the document that will replace the current one; a
        // download replaces nothing, and a load that failed shows an error page.
        if (r.contains("loaderId") && !r.value("isDownload").toBool() && !r.contains("errorText"))
            m_conn.ExpectLoader(m_target, r.value("loaderId").toString());
    }
    // While a navigation is pending the old document could still answer, and as complete, so 1
    // (loading) is returned without asking the page.
    int ReadyState() override {
        if (m_conn.NavigationPending(m_target)) return 1;
        DocTree tree(m_conn);
        return tree.Top(Session(), m_target).ReadyState();
    }
    // The tree owns the FrameDoc behind `top`, so the document gets a share of the tree. A new
    // tree for each call means a new snapshot rather than an earlier one.
    std::unique_ptr<IHtmlDocument> Document() override {
        auto tree = std::make_shared<DocTree>(m_conn);
        FrameDoc& top = tree->Top(Session(), m_target);
        return MakeDocument(tree, top, m_auto.FillInPage());
    }
    // A found handle is kept, but 0 is not treated as an answer: the next call looks again, as the
    // window may not have been there yet.
    WndHandle Hwnd() override {
        if (!m_window) m_window = m_auto.WindowOfTarget(m_target);
        return m_window;
    }

private:
    QString Session() { return m_conn.SessionFor(m_target); }
    DevToolsAutomation& m_auto;
    BrowserConnection& m_conn;
    QString m_target;
    WndHandle m_window;
};

// The list is fixed when it is made: pages opened later do not appear, and a page closed since
// then still has an item.
class DtShellWindows final : public IShellWindows {
public:
    using Pages = std::vector<std::pair<PageTarget, WndHandle>>;
    DtShellWindows(DevToolsAutomation& automation, Pages pages) : m_auto(automation), m_pages(std::move(pages)) {}
    int Count() override { return static_cast<int>(m_pages.size()); }
    std::unique_ptr<IWebBrowser> Item(int index) override {
        if (index < 0 || index >= Count()) return nullptr;
        const auto& [page, window] = m_pages[static_cast<size_t>(index)];
        return std::make_unique<DtBrowser>(m_auto, page.targetId, window);
    }

private:
    DevToolsAutomation& m_auto;
    Pages m_pages;
};

}  // namespace

std::unique_ptr<IShellWindows> DevToolsAutomation::CreateShellWindows() {
    // Without our browser there are no browser windows to list.
    if (!m_conn.IsRunning()) return std::make_unique<DtShellWindows>(*this, DtShellWindows::Pages{});
    return std::make_unique<DtShellWindows>(*this, WindowsOfPages());
}

// Null when the browser cannot be started. The new window's handle is left at 0 for Hwnd to find.
std::unique_ptr<IWebBrowser> DevToolsAutomation::CreateBrowser() {
    if (!m_conn.EnsureRunning()) return nullptr;
    return std::make_unique<DtBrowser>(*this, m_conn.CreateWindow());
}

// The map belongs to one browser process. If the browser restarts, say from pid 4100 to 4200, the
// pids differ and a new map is made, so handles of the old run are not carried over. Without a
// display the X11 map is null and the headless map takes its place.
IBrowserWindowMap& DevToolsAutomation::Map() {
    if (!m_map || m_mapPid != m_conn.BrowserPid()) {
        m_map.reset();
        if (!m_conn.Headless()) m_map = MakeX11WindowMap(m_conn.BrowserPid());
        if (!m_map) m_map = MakeHeadlessWindowMap();
        m_mapPid = m_conn.BrowserPid();
    }
    return *m_map;
}

WndHandle DevToolsAutomation::WindowOf(const PageTarget& page) {
    auto bounds = m_conn.WindowForTarget(page.targetId);
    if (!bounds) return 0;
    return Map().WindowFor(*bounds, page.title.toStdString());
}

WndHandle DevToolsAutomation::WindowOfTarget(const QString& targetId) {
    for (const auto& p : m_conn.PageTargets())
        if (p.targetId == targetId) return WindowOf(p);
    return 0;
}

// Example: pages A and B in window 7 and C in window 9, with B selected. The tab counts are 7:2
// and 9:1, so A and B are asked whether they are visible and C is not. The flags become 0, 1, 0
// and the result is B, A, C.
std::vector<std::pair<PageTarget, WndHandle>> DevToolsAutomation::WindowsOfPages() {
    std::vector<std::pair<PageTarget, WndHandle>> pages;
    for (const auto& [page, bounds] : m_conn.PagesWithWindows())
        pages.emplace_back(page, Map().WindowFor(bounds, page.title.toStdString()));
    // A window with several tabs shows one of them: that one answers first.
    std::map<WndHandle, int> tabs;
    for (const auto& [p, w] : pages) ++tabs[w];
    std::vector<char> shown(pages.size(), 0);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (tabs[pages[i].second] < 2) continue;
        // A tab that cannot be asked keeps flag 0 and stays in the list; one failing page must not
        // hide the others.
        try {
            DocTree tree(m_conn);
            const QString& target = pages[i].first.targetId;
            shown[i] = tree.Top(m_conn.SessionFor(target), target).Visible() ? 1 : 0;
        } catch (const IeAutomationError&) {
        }
    }
    std::vector<size_t> order(pages.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The sort has to be stable: pages with equal flags keep the order in which the browser listed
    // them.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return shown[a] > shown[b]; });
    std::vector<std::pair<PageTarget, WndHandle>> sorted;
    for (size_t i : order) sorted.push_back(pages[i]);
    return sorted;
}

// The first match is the selected tab because of the order WindowsOfPages gives. A handle of 0 is
// refused at once, since pages without a window carry 0 too and would match it. A protocol error
// counts as no page.
QString DevToolsAutomation::TargetOfWindow(WndHandle window) {
    if (!window || !m_conn.IsRunning()) return {};
    try {
        for (const auto& [page, w] : WindowsOfPages())
            if (w == window) return page.targetId;
    } catch (const IeAutomationError&) {
    }
    return {};
}

bool DevToolsAutomation::IsWindow(WndHandle w) {
    // A headless window is known by the handle this run made for it, without
    // asking the browser; whether it is still open and shows a page the list
    // of pages says (IEConnectBrowser asks it next).
    if (w & kHeadlessWindowBit) return m_conn.IsRunning() && Map().BrowserWindowOf(w).has_value();
    if (m_conn.IsRunning() && !m_conn.Headless()) return Map().IsWindow(w);
    // With no browser of ours on the display, the window may still exist there, so a temporary map
    // with no browser pid (-1) is asked. Without a display the answer is false.
    auto x11 = MakeX11WindowMap(-1);
    return x11 && x11->IsWindow(w);
}

// Where there is no X11 map of our browser to ask, the handle counts as its own top level.
WndHandle DevToolsAutomation::TopLevelWindow(WndHandle w) {
    if ((w & kHeadlessWindowBit) || !m_conn.IsRunning() || m_conn.Headless()) return w;
    return Map().TopLevel(w);
}

// An X11 window answers with its window title; otherwise the title of the page it shows is used,
// or an empty text when it shows none.
std::string DevToolsAutomation::WindowText(WndHandle w) {
    if (!(w & kHeadlessWindowBit) && m_conn.IsRunning() && !m_conn.Headless()) return Map().Title(w);
    QString target = TargetOfWindow(w);
    for (const auto& p : m_conn.PageTargets())
        if (p.targetId == target) return p.title.toStdString();
    return {};
}

bool DevToolsAutomation::IsBrowserView(WndHandle top) { return !TargetOfWindow(top).isEmpty(); }

WndHandle DevToolsAutomation::WindowFromPoint(IePoint screen) {
    if (!m_conn.IsRunning() || m_conn.Headless()) return 0;
    return Map().WindowFromPoint(screen);
}

bool DevToolsAutomation::ClientRect(WndHandle view, IeRect& rect) {
    QString target = TargetOfWindow(view);
    if (target.isEmpty()) return false;
    DocTree tree(m_conn);
    QJsonObject v = tree.Top(m_conn.SessionFor(target), target).View();
    rect = IeRect{0, 0, v.value("w").toInt(), v.value("h").toInt()};
    return true;
}

// Takes off the window's screen position (sx, sy) and the viewport's offset within the window (ox,
// oy). With sx 100 and ox 8, a screen x of 300 becomes 192. On false the point is unchanged.
bool DevToolsAutomation::ScreenToClient(WndHandle view, IePoint& point) {
    QString target = TargetOfWindow(view);
    if (target.isEmpty()) return false;
    DocTree tree(m_conn);
    QJsonObject v = tree.Top(m_conn.SessionFor(target), target).View();
    point.x -= v.value("sx").toInt() + v.value("ox").toInt();
    point.y -= v.value("sy").toInt() + v.value("oy").toInt();
    return true;
}

}  // namespace qk::ie
