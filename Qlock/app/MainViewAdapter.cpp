/*
 * Carries calls both ways between the main view and the frame. What the view asks goes through
 * CViewHost to the frame, or to the automatic login for the last target window; the frame drives
 * the view through CMainViewAdapter, which also connects the view's signals to the frame's slots.
 */
#include "app/MainViewAdapter.h"

#include "app/MainFrame.h"
#include "app/CommandActions.h"
#include "mainview/QlkView.h"
#include "targets/AutoLogin.h"

namespace qk::app {

WindowHandle CViewHost::LastTargetWindow() const { return m_autoLogin.LastTargetWindow(); }

bool CViewHost::FillVariant1() const { return m_frame.FillVariant1(); }

QString CViewHost::SearchBoxText() const { return m_frame.SearchBoxText(); }

void CViewHost::FocusSearchBox() { m_frame.FocusSearchBox(); }

QMenu* CViewHost::ContextMenu() { return m_frame.ContextMenu(); }

QAction* CViewHost::CommandAction(uint32_t command) { return m_frame.Actions().Action(command); }

CMainViewAdapter::CMainViewAdapter(const ui::ViewContext& context, CMainFrame& frame)
    : m_view(new ui::CQlkView(context)) {
    QObject::connect(m_view, &ui::CQlkView::StatusPaneChanged, &frame, &CMainFrame::SetPaneText);
    QObject::connect(m_view, &ui::CQlkView::ColumnModeAboutToChange, &frame, &CMainFrame::StoreWindowSize);
    QObject::connect(m_view, &ui::CQlkView::ColumnModeChanged, &frame, &CMainFrame::OnColumnModeChanged);
}

// Leaves m_view alone: the frame deletes its central widget, so a delete here would free it twice.
CMainViewAdapter::~CMainViewAdapter() = default;

QWidget* CMainViewAdapter::Widget() { return m_view; }

bool CMainViewAdapter::DeferredWorkStep() { return m_view->ApplyPendingRefreshes(); }

uint32_t CMainViewAdapter::CurrentKind() const { return m_view->CurrentKind(); }

void CMainViewAdapter::OnTabChanged(std::function<void(uint32_t)> callback) {
    // The lambda holds its own copy of the callback and not the adapter; the connection ends with
    // the view.
    QObject::connect(m_view, &ui::CTabView::TabChanged, m_view, [callback](uint32_t kind) { callback(kind); });
}

const CCommandTable& CMainViewAdapter::Commands() const { return m_view->CommandTable(); }

}  // namespace qk::app
