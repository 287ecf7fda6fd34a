#pragma once
// The main view CQlkView hosted by the frame: its commands, its deferred
// refreshes and its signals, wired to the frame's bars.

#include <memory>

#include "app/MainView.h"
#include "mainview/ViewContext.h"

namespace qk::ui {
class CQlkView;
}

namespace qk {
class CAutoLogin;
}

namespace qk::app {

class CMainFrame;

// The frame's answers to the view; the last target window comes from the
// automatic login, which follows every focus report.
class CViewHost final : public ui::IViewHost {
public:
    CViewHost(CMainFrame& frame, const CAutoLogin& autoLogin) : m_frame(frame), m_autoLogin(autoLogin) {}
    WindowHandle LastTargetWindow() const override;
    bool FillVariant1() const override;
    QString SearchBoxText() const override;
    void FocusSearchBox() override;
    uint32_t LastChosenLogin() const override { return 0; }
    QMenu* ContextMenu() override;
    QAction* CommandAction(uint32_t command) override;

private:
    CMainFrame& m_frame;
    const CAutoLogin& m_autoLogin;
};

class CMainViewAdapter final : public IMainView {
public:
    // Creates the view; the frame takes its widget as central widget.
    CMainViewAdapter(const ui::ViewContext& context, CMainFrame& frame);
    ~CMainViewAdapter() override;

    ui::CQlkView& View() const { return *m_view; }
    QWidget* Widget() override;
    bool DeferredWorkStep() override;
    uint32_t CurrentKind() const override;
    void OnTabChanged(std::function<void(uint32_t)> callback) override;
    const CCommandTable& Commands() const override;

private:
    ui::CQlkView* m_view;  // owned by the frame as its central widget
};

}  // namespace qk::app
