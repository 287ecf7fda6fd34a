#pragma once
// WndInfoTip: the small window that follows the mouse while a window is
// picked. When the pointer rests for 250 ms it describes the window under
// it: the caption of its top-level window, the program path and the window
// identity, or, with a browser describer installed, the page of the program's
// own browser under it: address, title and the form element there.

#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "targets/WindowSystem.h"

namespace qk::ui {

// What the web module reports for a point over one of its browser windows.
struct BrowserPoint {
    WindowHandle topWindow = 0;
    std::string address, title, element;
};
using BrowserDescriber = std::function<bool(const QPoint& global, BrowserPoint& out)>;

class CWndInfoTip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStillDelayMs = 250;
    static constexpr int kOffsetY = 20;

    // `ownWindow`: the program's main window, which is never described.
    CWndInfoTip(IWindowSystem& windows, WindowHandle ownWindow, QWidget* owner);

    // Browser pages are described first; with `browserOnly`, nothing else is.
    // `browserName` is the tip's first line for a page.
    void SetBrowserDescriber(BrowserDescriber describer, bool browserOnly, QString browserName);
    void Start();
    void Follow(const QPoint& global);
    void Stop();
    // Describes what lies under `global` now (also run by the still timer).
    void Describe(const QPoint& global);

    bool Tracking() const { return m_tracking; }
    WindowHandle Picked() const { return m_picked; }
    const std::string& Title() const { return m_title; }
    const std::string& ProgramPath() const { return m_programPath; }
    const std::string& InputPath() const { return m_inputPath; }
    // For a browser page: its address and the identifier of the element under the point.
    const std::string& Address() const { return m_address; }
    const std::string& Element() const { return m_element; }
    const QString& TipText() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnStill();
    QStringList Lines() const;

    IWindowSystem& m_windows;
    WindowHandle m_own;
    QTimer m_still;
    bool m_tracking = false;
    QPoint m_lastStill{-1000, -1000};
    WindowHandle m_picked = 0;
    std::string m_title, m_programPath, m_inputPath, m_address, m_element;
    BrowserDescriber m_browser;
    bool m_browserOnly = false;
    QString m_browserName;
    QString m_text;
};

}  // namespace qk::ui
