/*
 * Builds four tabs with empty pages and stores each entry kind as tab data, so the current kind is
 * read from the tab itself and not worked out from its position.
 */
#include "app/PlaceholderView.h"

#include <QLabel>
#include <QTabBar>

#include "database/EntryKinds.h"

namespace qk::app {

CPlaceholderView::CPlaceholderView() : m_tabs(new QTabWidget)
{
    m_tabs->setObjectName(QStringLiteral("mainView"));
    const std::pair<const char*, uint32_t> tabs[] = {
        {"Web logins", kKindWeb}, {"Applications", kKindApp}, {"Notes", kKindNote}, {"Recently used", kKindRecent}};
    for (const auto& [caption, kind] : tabs) {
        const int index = m_tabs->addTab(new QLabel, QString::fromLatin1(caption));
        m_tabs->tabBar()->setTabData(index, kind);
    }
}

CPlaceholderView::~CPlaceholderView() = default;

uint32_t CPlaceholderView::CurrentKind() const { return m_tabs->tabBar()->tabData(m_tabs->currentIndex()).toUInt(); }

void CPlaceholderView::OnTabChanged(std::function<void(uint32_t)> callback)
{
    // Connected after the tabs exist, so the first tab becoming current is not reported;
    // CurrentKind gives the starting kind.
    QObject::connect(m_tabs, &QTabWidget::currentChanged, m_tabs,
                     [this, callback](int) { callback(CurrentKind()); });
}

}  // namespace qk::app
