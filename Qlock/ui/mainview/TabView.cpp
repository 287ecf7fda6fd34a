/*
 * Keeps a tab bar and a stack of pages in step. m_tabData runs parallel to the bar's tabs by
 * index, and a change of the current tab travels through the bar's currentChanged signal to
 * ShowCurrentPage, which switches the page, restores the focus and calls the hook. m_shown holds
 * the tab shown last, so that its focus can be saved when it is left.
 */
#include "mainview/TabView.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace qk::ui {

CTabView::CTabView(QWidget* parent)
    : QWidget(parent), m_tabs(new QTabBar(this)), m_stack(new QStackedWidget(this)), m_empty(new QWidget(m_stack)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);
    m_tabs->setExpanding(false);
    m_stack->addWidget(m_empty);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int) { ShowCurrentPage(m_shown); });
}

CTabView::~CTabView() = default;

int CTabView::AddTab(const QString& caption, uint32_t data, QWidget* page) {
    if (page) m_stack->addWidget(page);
    // Stored before addTab, because the first tab signals from inside that call and
    // ShowCurrentPage then reads this record.
    m_tabData.push_back({page, data, nullptr});
    int index = int(m_tabData.size()) - 1;
    // The tab bar makes its first tab current by itself, which shows its page.
    m_tabs->addTab(caption);
    OnTabAdded(index, data);
    return index;
}

void CTabView::RemoveTab(int index) {
    if (index < 0 || index >= TabCount()) return;
    // A neighbour is made current while all indexes still hold. Removing the shown tab 1 of three
    // selects tab 2, which sets m_shown to 2, and the shift below turns that into 1.
    if (index == CurrentTab() && TabCount() >= 2) SelectTab(index + 1 < TabCount() ? index + 1 : index - 1);
    QWidget* page = m_tabData[size_t(index)].page;
    m_tabData.erase(m_tabData.begin() + index);
    // Adjusted before removeTab, which can signal a change of the current index and so use
    // m_shown.
    if (m_shown == index)
        m_shown = -1;
    else if (m_shown > index)
        --m_shown;
    m_tabs->removeTab(index);
    if (page) {
        m_stack->removeWidget(page);
        delete page;
    }
}

void CTabView::RemoveAllTabs() {
    while (TabCount() > 0) RemoveTab(TabCount() - 1);
}

int CTabView::TabCount() const { return int(m_tabData.size()); }

int CTabView::FindTab(uint32_t data) const {
    for (int i = 0; i < TabCount(); ++i)
        if (m_tabData[size_t(i)].data == data) return i;
    return -1;
}

// Inside RemoveTab the bar briefly has one tab more than m_tabData; an index beyond the data then
// counts as no tab.
int CTabView::CurrentTab() const { return m_tabs->currentIndex() < TabCount() ? m_tabs->currentIndex() : -1; }

uint32_t CTabView::CurrentData() const {
    int i = CurrentTab();
    return i >= 0 ? m_tabData[size_t(i)].data : 0;
}

uint32_t CTabView::TabData(int index) const {
    return index >= 0 && index < TabCount() ? m_tabData[size_t(index)].data : 0;
}

QWidget* CTabView::Page(int index) const {
    return index >= 0 && index < TabCount() ? m_tabData[size_t(index)].page : nullptr;
}

void CTabView::SelectTab(int index) {
    if (index >= 0 && index < TabCount()) m_tabs->setCurrentIndex(index);
}

void CTabView::ShowCurrentPage(int previous) {
    int index = CurrentTab();
    if (index < 0 || index >= TabCount()) return;
    // The page of the old tab remembers its focused child.
    if (previous >= 0 && previous < TabCount() && previous != index) {
        // Has to happen before the stack switches, while the focus is still inside the old page.
        QWidget* focus = QApplication::focusWidget();
        QWidget* old = m_tabData[size_t(previous)].page;
        if (old && focus && old->isAncestorOf(focus)) m_tabData[size_t(previous)].focus = focus;
    }
    Tab& tab = m_tabData[size_t(index)];
    // A tab without a page of its own shows the shared empty widget.
    m_stack->setCurrentWidget(tab.page ? tab.page : m_empty);
    m_shown = index;
    if (tab.focus)
        tab.focus->setFocus();
    else if (tab.page)
        tab.page->setFocus();
    // Called last, so an override finds the new page shown and m_shown up to date.
    OnTabChangedHook(index);
}

void CTabView::OnTabAdded(int, uint32_t) {}
void CTabView::OnTabChangedHook(int) {}

}  // namespace qk::ui
