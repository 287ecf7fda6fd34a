#pragma once
// The browser automation interface over a Chromium connection the caller owns.
// The owner hands it to the page functions.

#include <memory>

#include "BrowserConnection.h"
#include "BrowserWindowMap.h"
#include "automation/IeAutomation.h"

namespace qk::ie {

class DevToolsAutomation final : public IBrowserAutomation, private IWindowOps {
public:
    explicit DevToolsAutomation(BrowserConnection& connection) : m_conn(connection) {}

    std::unique_ptr<IShellWindows> CreateShellWindows() override;
    std::unique_ptr<IWebBrowser> CreateBrowser() override;
    IWindowOps& WindowOps() override { return *this; }

    BrowserConnection& Connection() { return m_conn; }
    // Whether fills are done by the page itself (the default) or by walking the
    // elements from here; the second is the reference the first is tested against.
    void SetFillInPage(bool inPage) { m_fillInPage = inPage; }
    bool FillInPage() const { return m_fillInPage; }
    // The window of a page target (0 when it has none).
    WndHandle WindowOfTarget(const QString& targetId);
    // The page target shown in a window (its selected tab); empty when none.
    QString TargetOfWindow(WndHandle window);
    // The page targets with their windows, the selected tab of each window
    // before the other tabs of that window.
    std::vector<std::pair<PageTarget, WndHandle>> WindowsOfPages();

private:
    bool IsWindow(WndHandle w) override;
    WndHandle TopLevelWindow(WndHandle w) override;
    std::string WindowText(WndHandle w) override;
    bool IsBrowserView(WndHandle top) override;
    WndHandle WindowFromPoint(IePoint screen) override;
    bool ClientRect(WndHandle view, IeRect& rect) override;
    bool ScreenToClient(WndHandle view, IePoint& point) override;
    void Sleep(int milliseconds) override { m_conn.Pump(milliseconds); }

    IBrowserWindowMap& Map();
    WndHandle WindowOf(const PageTarget& page);

    BrowserConnection& m_conn;
    std::unique_ptr<IBrowserWindowMap> m_map;
    pid_t m_mapPid = -1;
    bool m_fillInPage = true;
};

}  // namespace qk::ie
