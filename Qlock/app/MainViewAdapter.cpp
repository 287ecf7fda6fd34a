#include "app/MainViewAdapter.h"

#include "app/MainFrame.h"
#include "mainview/QlkView.h"

namespace qk::app {

CMainViewAdapter::CMainViewAdapter(const ui::ViewContext& context, CMainFrame& frame)
    : m_view(new ui::CQlkView(context))
{
    QObject::connect(m_view, &ui::CQlkView::StatusPaneChanged, &frame, &CMainFrame::SetPaneText);
    QObject::connect(m_view, &ui::CQlkView::ColumnModeAboutToChange, &frame, &CMainFrame::StoreWindowSize);
    QObject::connect(m_view, &ui::CQlkView::ColumnModeChanged, &frame, &CMainFrame::OnColumnModeChanged);
}

CMainViewAdapter::~CMainViewAdapter() = default;

QWidget* CMainViewAdapter::Widget() { return m_view; }

bool CMainViewAdapter::DeferredWorkStep() { return m_view->ApplyPendingRefreshes(); }

uint32_t CMainViewAdapter::CurrentKind() const { return m_view->CurrentKind(); }

void CMainViewAdapter::OnTabChanged(std::function<void(uint32_t)> callback)
{
    QObject::connect(m_view, &ui::CTabView::TabChanged, m_view, [callback](uint32_t kind) { callback(kind); });
}

const CCommandTable& CMainViewAdapter::Commands() const { return m_view->CommandTable(); }

}  // namespace qk::app
