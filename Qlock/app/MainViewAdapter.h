#pragma once
// The main view CQlkView hosted by the frame: its commands, its deferred
// refreshes and its signals, wired to the frame's bars.

#include <memory>

#include "app/MainView.h"
#include "mainview/ViewContext.h"

namespace qk::ui {
class CQlkView;
}

namespace qk::app {

class CMainFrame;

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
