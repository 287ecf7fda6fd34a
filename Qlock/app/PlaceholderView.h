#pragma once
// The central widget used until the main view is attached: the four entry
// tabs in their order (web, application, notes, recently used), empty.

#include <QTabWidget>
#include <memory>

#include "app/MainView.h"

namespace qk::app {

class CPlaceholderView final : public IMainView {
public:
    CPlaceholderView();
    ~CPlaceholderView() override;
    QWidget* Widget() override { return m_tabs; }
    bool DeferredWorkStep() override { return false; }
    uint32_t CurrentKind() const override;
    void OnTabChanged(std::function<void(uint32_t)> callback) override;
    bool OnCommand(uint32_t) override { return false; }
    std::optional<CommandState> UpdateCommand(uint32_t) override { return std::nullopt; }

private:
    QTabWidget* m_tabs;  // owned by the frame once it is the central widget
};

}  // namespace qk::app
