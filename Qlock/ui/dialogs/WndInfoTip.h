#pragma once
// WndInfoTip: the small window that follows the mouse while a window is
// picked. When the pointer rests for 250 ms it describes the window under
// it: the caption of its top-level window, the program path and the window
// identity. Only the application-window half lives here; browser pages are
// described by the web module's wizards.

#include <QTimer>
#include <QWidget>
#include <string>

#include "targets/WindowSystem.h"

namespace qk::ui {

class CWndInfoTip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStillDelayMs = 250;
    static constexpr int kOffsetY = 20;

    // `ownWindow`: the program's main window, which is never described.
    CWndInfoTip(IWindowSystem& windows, WindowHandle ownWindow, QWidget* owner);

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
    std::string m_title, m_programPath, m_inputPath;
    QString m_text;
};

}  // namespace qk::ui
