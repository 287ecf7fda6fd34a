/*
 * Drives a step-by-step dialog whose pages come on demand from a factory callback. m_chain decides
 * which step is current, m_pages owns the page widgets at the same indexes and m_stack displays
 * them, so the three have to change together. Button clicks reach Next, Back and Finish; Next and
 * Finish first ask the current page through its virtual hooks, and after a move ShowCurrent brings
 * up the page that is now current. A page sets the button mask through SetButtons, and that mask
 * also guards Next and Finish.
 */
#include "wizard/WizardSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "docui/ResourceText.h"
#include "resources/ResourceLibrary.h"
#include "rsc/dialog_text_ids.h"
#include "rsc/graphic_ids.h"

namespace qk::ui {

namespace {

// The large picture needs an area of at least this size.
constexpr int kLargeWidth = 150;
constexpr int kLargeHeight = 230;

}  // namespace

CWizardPage::CWizardPage(int code, uint32_t largePicture, uint32_t smallPicture)
    : m_code(code), m_large(largePicture), m_small(smallPicture) {
    setObjectName(QStringLiteral("page%1").arg(code));
}

// Climbs the parent chain because a page's direct parent is the stacked widget, not the sheet. The
// result is null until the page has been added to the stack, so a page's constructor can't rely on
// it.
CNewPSWiz* CWizardPage::Sheet() const {
    for (QObject* p = parent(); p; p = p->parent())
        if (auto* sheet = qobject_cast<CNewPSWiz*>(p)) return sheet;
    return nullptr;
}

CNewPSWiz::CNewPSWiz(const QString& caption, int firstCode, PageFactory factory, const ResourceLibrary* resources,
                     QWidget* parent)
    : QDialog(parent), m_chain(firstCode), m_factory(std::move(factory)), m_resources(resources) {
    setWindowTitle(caption);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("sidePicture"));
    m_picture->setFixedSize(kLargeWidth + 14, kLargeHeight + 84);
    m_stack = new QStackedWidget(this);
    m_back = new QPushButton(Text(ids::kWizardBack), this);
    m_next = new QPushButton(Text(ids::kWizardNext), this);
    m_finish = new QPushButton(Text(ids::kWizardFinish), this);
    auto* cancel = new QPushButton(Text(ids::kWizardCancel), this);
    m_back->setObjectName(QStringLiteral("back"));
    m_next->setObjectName(QStringLiteral("next"));
    m_finish->setObjectName(QStringLiteral("finish"));
    cancel->setObjectName(QStringLiteral("cancel"));
    for (QPushButton* b : {m_back, cancel}) b->setAutoDefault(false);

    auto* body = new QHBoxLayout;
    body->addWidget(m_picture, 0, Qt::AlignTop);
    body->addWidget(m_stack, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(m_finish);
    buttons->addSpacing(12);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    setMinimumSize(600, 380);

    connect(m_back, &QPushButton::clicked, this, &CNewPSWiz::Back);
    connect(m_next, &QPushButton::clicked, this, &CNewPSWiz::Next);
    connect(m_finish, &QPushButton::clicked, this, &CNewPSWiz::Finish);
    connect(cancel, &QPushButton::clicked, this, &CNewPSWiz::reject);

    // Matches index 0 of m_chain. OnShow is not called yet; the first showEvent does that.
    auto first = m_factory(firstCode);
    m_stack->addWidget(first.get());
    m_pages.push_back(std::move(first));
}

// A page is held both by its unique_ptr and by its Qt parent, the stack. Deleting it here takes it
// off the parent's child list, so the stack does not delete it again.
CNewPSWiz::~CNewPSWiz() {
    // The pages go before the stack that shows them.
    for (auto& page : m_pages) m_stack->removeWidget(page.get());
    m_pages.clear();
}

void CNewPSWiz::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_started) return;
    m_started = true;
    ShowCurrent();
}

CWizardPage* CNewPSWiz::CurrentPage() const { return m_pages[m_chain.CurrentIndex()].get(); }

// With kBack | kFinish (5), Back is enabled, Next is hidden and Finish becomes the default button.
// With 0, Next stays visible but disabled.
void CNewPSWiz::SetButtons(int buttons) {
    m_buttons = buttons;
    m_back->setEnabled(buttons & kBack);
    const bool finish = buttons & kFinish;
    m_finish->setVisible(finish);
    m_next->setVisible(!finish);
    m_next->setEnabled(buttons & kNext);
    (finish ? m_finish : m_next)->setDefault(true);
}

void CNewPSWiz::ShowCurrent() {
    CWizardPage* page = CurrentPage();
    m_stack->setCurrentWidget(page);
    ShowPicture();
    page->OnShow();
}

void CNewPSWiz::ShowPicture() {
    const CWizardPage* page = CurrentPage();
    const bool large = m_picture->width() >= kLargeWidth && m_picture->height() >= kLargeHeight;
    const uint32_t id = large ? page->LargePicture() : page->SmallPicture();
    QPixmap pixmap;
    if (id && m_resources) {
        QSvgRenderer svg(m_resources->ResourcePath(rsc::ResourceKind::kBitmap, id));
        if (svg.isValid()) {
            // The pixmap is sized in device pixels but painted in logical ones: at ratio 2 the 164
            // by 314 label gets 328 by 628 pixels.
            pixmap = QPixmap(m_picture->size() * devicePixelRatioF());
            pixmap.setDevicePixelRatio(devicePixelRatioF());
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(m_picture->size())));
        }
    }
    m_picture->setPixmap(pixmap);
    // Depends on the id alone, so a picture that fails to load leaves its space empty and the
    // layout unchanged.
    m_picture->setVisible(id != 0);
}

void CNewPSWiz::Next() {
    if (!(m_buttons & kNext)) return;
    CWizardPage* page = CurrentPage();
    if (!page->OnNext()) return;
    // Asked only after OnNext, since the choice may depend on the fields just stored. Until the
    // chain accepts the step, the page stays current and gets no OnLeave.
    const int successor = page->Successor();
    if (!successor) return;
    std::vector<int> dropped;
    const wizard::CPageChain::Step step = m_chain.Next(successor, &dropped);
    if (step == wizard::CPageChain::Step::kRefused) return;
    page->OnLeave();
    if (step == wizard::CPageChain::Step::kCreated) {
        // The dropped pages are the last ones in m_pages, so only their number matters. They go
        // before the new page is added, which puts it right behind the current one.
        for (size_t i = 0; i < dropped.size(); ++i) {
            m_stack->removeWidget(m_pages.back().get());
            m_pages.pop_back();
        }
        auto created = m_factory(successor);
        m_stack->addWidget(created.get());
        m_pages.push_back(std::move(created));
    }
    ShowCurrent();
}

// OnNext is not called, and the later pages stay in m_pages for reuse.
void CNewPSWiz::Back() {
    if (!m_chain.CanGoBack()) return;
    CurrentPage()->OnLeave();
    m_chain.Back();
    ShowCurrent();
}

void CNewPSWiz::Finish() {
    if (!(m_buttons & kFinish)) return;
    CWizardPage* page = CurrentPage();
    if (!page->OnFinish()) return;
    page->OnLeave();
    accept();
}

// Escape and closing the window arrive here as well as Cancel, so the page gets its OnLeave on
// these ways out too.
void CNewPSWiz::reject() {
    CurrentPage()->OnLeave();
    QDialog::reject();
}

}  // namespace qk::ui
