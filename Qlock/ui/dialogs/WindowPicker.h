#pragma once
// The window picker (dialog 157): one picker control; pressing it (or opening
// with pick-at-once) captures the mouse and shows the picker cursor; moving
// the pointer describes the window under it in the tip (WndInfoTip);
// releasing a button ends the dialog with the described window as target
// when it and its top-level window still exist, otherwise with Cancel. The
// main window hides while the picker is open.

#include <QDialog>
#include <QPointer>
#include <string>

#include "targets/WindowSystem.h"

namespace qk {
class ResourceLibrary;
}

namespace qk::ui {

class CWndInfoTip;

struct PickedWindow {
    WindowHandle window = 0;  // the deepest window under the pointer
    std::string title;        // caption of its top-level window
    std::string programPath;
    std::string inputPath;  // window identity
};

class CWindowPicker final : public QDialog {
    Q_OBJECT
public:
    CWindowPicker(IWindowSystem& windows, WindowHandle ownWindow, bool pickAtOnce, QWidget* parent,
                  const ResourceLibrary* resources = nullptr);
    ~CWindowPicker() override;

    const PickedWindow& Result() const { return m_result; }
    // Starts the pick as the picker control does.
    void StartPick();
    bool Picking() const { return m_picking; }

protected:
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(const QPoint& global);
    void Finish(const QPoint& global);

    IWindowSystem& m_windows;
    WindowHandle m_own;
    bool m_pickAtOnce;
    bool m_picking = false;
    const ResourceLibrary* m_resources;
    CWndInfoTip* m_tip;
    PickedWindow m_result;
    QPointer<QWidget> m_hiddenMain;
};

// Runs the picker modally (raising nothing itself); false on Cancel.
bool RunWindowPicker(QWidget* parent, IWindowSystem& windows, WindowHandle ownWindow, bool pickAtOnce,
                     PickedWindow& result, const ResourceLibrary* resources = nullptr);

}  // namespace qk::ui
