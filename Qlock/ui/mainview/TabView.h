#pragma once
// CTabView: a general tab view. Its client is a tab strip with one page
// widget per tab; every tab carries a 32-bit data word given when it was
// added. The focus of a page is remembered when its tab is left and restored
// when it is shown again.
//
// The main frame does not host CTabView itself but the main view derived
// from it, CQlkView (mainview/QlkView.h), created as
//     new CQlkView(ViewContext{lock, document, options, sink, windows, ...})
// and set as the central widget. The frame connects these signals:
//   TabChanged(kind)               the tab of entry kind `kind` became current
//                                  (show that kind's dialog bar);
//   StatusPaneChanged(pane, text)  the text of status pane 3015 or 3016;
//   ColumnModeAboutToChange()      before the Detailed columns command toggles
//                                  the mode: save the window size of the old mode;
//   ColumnModeChanged(details)     after it: switch the tool bar, adapt the size.
// Login requests are not signals: the view posts them to the
// login::ILoginRequestSink given in its ViewContext (the main frame).
// The frame routes commands through CQlkView::CommandTable, and the
// frame's idle processing calls CQlkView::ApplyPendingRefreshes. The view is
// one of the document's observers (CQlkDoc::AddObserver), so that a loaded,
// closed or imported database rebuilds its lists; the frame fills its
// recently-used submenu with CQlkView::FillRecentMenu before it opens.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

class QTabBar;
class QStackedWidget;

namespace qk::ui {

class CTabView : public QWidget {
    Q_OBJECT
public:
    explicit CTabView(QWidget* parent = nullptr);
    ~CTabView() override;

    // Appends a tab; `page` (may be null) becomes the tab's page, owned by
    // the view. The first tab's page is shown. Calls OnTabAdded.
    int AddTab(const QString& caption, uint32_t data, QWidget* page);
    // When the removed tab is current and another exists, the next one (or,
    // for the last tab, the one before) becomes current first.
    void RemoveTab(int index);
    void RemoveAllTabs();
    int TabCount() const;
    // -1 when no tab carries `data`.
    int FindTab(uint32_t data) const;
    int CurrentTab() const;
    // 0 when there is no tab.
    uint32_t CurrentData() const;
    uint32_t TabData(int index) const;
    QWidget* Page(int index) const;
    void SelectTab(int index);
    QTabBar* TabBar() const { return m_tabs; }

signals:
    void TabChanged(uint32_t kind);
    void StatusPaneChanged(uint32_t pane, const QString& text);
    void ColumnModeAboutToChange();
    void ColumnModeChanged(bool details);

protected:
    virtual void OnTabAdded(int index, uint32_t data);
    // Runs after every change of the current tab.
    virtual void OnTabChangedHook(int index);

private:
    void ShowCurrentPage(int previous);

    QTabBar* m_tabs;
    QStackedWidget* m_stack;
    struct Tab {
        QWidget* page;  // may be null: the stack then shows an empty placeholder
        uint32_t data;
        QPointer<QWidget> focus;
    };
    std::vector<Tab> m_tabData;
    QWidget* m_empty;
    int m_shown = -1;
};

}  // namespace qk::ui
