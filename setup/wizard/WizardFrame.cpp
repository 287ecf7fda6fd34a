/*
 * Hosts the wizard's pages in one dialog and moves between them. A button click reaches a handler
 * that asks the current page, and the page's answer leads to Show, which activates the target and
 * then updates the surroundings. Pages call back for buttons, jumps and the end of the dialog. The
 * position in m_pages is the navigation order, and m_current is the one record of where the wizard
 * stands.
 */
#include "WizardFrame.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "SetupStrings.h"
#include "WizardPages.h"

namespace qk::setup {

namespace {
constexpr int kWatermarkWidth = 164;
}

// The page starts without a parent and keeps only a reference to the frame, which must outlive it.
// The object name is built from the id, so id 104 gives "page104".
CWizardPage::CWizardPage(CWizardFrame& frame, int id, bool exterior, QString title, QString subtitle)
    : QWidget(nullptr),
      m_frame(frame),
      m_id(id),
      m_exterior(exterior),
      m_titleText(std::move(title)),
      m_subtitleText(std::move(subtitle)) {
    setObjectName(QStringLiteral("page%1").arg(id));
}

// Only stores the texts. Show copies them into the header after OnSetActive, so a call made later
// is not visible until the page is shown again.
void CWizardPage::SetTitle(QString title, QString subtitle) {
    m_titleText = std::move(title);
    m_subtitleText = std::move(subtitle);
}

// Returns false even after a yes, because true would make OnCancel close the dialog at once. The
// confirmed cancel leads to the cancelling page instead, where the user leaves with Finish.
bool CWizardPage::OnQueryCancel() {
    if (m_frame.ConfirmCancel()) {
        m_frame.CancelToClose();
        m_frame.GoTo(kPageCancelling);
    }
    return false;
}

CWizardFrame::CWizardFrame(CSetupEngine& engine, SetupState& state, ISetupUi& ui)
    : QDialog(nullptr), m_engine(engine), m_state(state), m_ui(ui) {
    setObjectName(QStringLiteral("dialog130"));
    setWindowTitle(SetupString(text::kWizardCaption));
    setWindowIcon(QIcon(QStringLiteral(":/setup/quillock.svg")));
    setAutoFillBackground(true);

    // Exterior pages: watermark at the left; interior pages: a white header band.
    m_watermark = new QLabel(this);
    m_watermark->setFixedWidth(kWatermarkWidth);
    m_watermark->setPixmap(QIcon(QStringLiteral(":/setup/watermark.svg")).pixmap(kWatermarkWidth, 314));
    m_watermark->setScaledContents(true);
    // The height is ignored for the layout, so the picture stretches with the window and does not
    // dictate its minimum height.
    m_watermark->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    m_header = new QWidget(this);
    m_header->setAutoFillBackground(true);
    QPalette white = m_header->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_header->setPalette(white);
    m_title = new QLabel(m_header);
    QFont bold = font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_subtitle = new QLabel(m_header);
    m_subtitle->setWordWrap(true);
    auto* headerImage = new QLabel(m_header);
    headerImage->setPixmap(QIcon(QStringLiteral(":/setup/header.svg")).pixmap(49, 49));
    auto* headerText = new QVBoxLayout;
    headerText->addWidget(m_title);
    headerText->addWidget(m_subtitle);
    headerText->setContentsMargins(16, 8, 8, 8);
    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(0, 0, 8, 0);
    headerLayout->addLayout(headerText, 1);
    headerLayout->addWidget(headerImage);
    m_headerLine = new QFrame(this);
    m_headerLine->setFrameShape(QFrame::HLine);
    m_headerLine->setFrameShadow(QFrame::Sunken);

    m_stack = new QStackedWidget(this);
    auto* pageArea = new QVBoxLayout;
    pageArea->setContentsMargins(0, 0, 0, 0);
    pageArea->setSpacing(0);
    pageArea->addWidget(m_header);
    pageArea->addWidget(m_headerLine);
    pageArea->addWidget(m_stack, 1);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_watermark);
    body->addLayout(pageArea, 1);

    auto* bottomLine = new QFrame(this);
    bottomLine->setFrameShape(QFrame::HLine);
    bottomLine->setFrameShadow(QFrame::Sunken);
    m_back = new QPushButton(QStringLiteral("< &Back"), this);
    m_back->setObjectName(QStringLiteral("button1031"));
    m_next = new QPushButton(QStringLiteral("&Next >"), this);
    m_next->setObjectName(QStringLiteral("button1032"));
    m_finish = new QPushButton(QStringLiteral("&Finish"), this);
    m_finish->setObjectName(QStringLiteral("button1035"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("buttonCancel"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then follow the
    // focus. SetButtons alone decides which button is the default.
    for (QPushButton* b : {m_back, m_next, m_finish, m_cancel}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(11, 8, 11, 11);
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(m_finish);
    buttons->addSpacing(11);
    buttons->addWidget(m_cancel);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(body, 1);
    outer->addWidget(bottomLine);
    outer->addLayout(buttons);

    connect(m_back, &QPushButton::clicked, this, &CWizardFrame::OnBack);
    connect(m_next, &QPushButton::clicked, this, &CWizardFrame::OnNext);
    connect(m_finish, &QPushButton::clicked, this, &CWizardFrame::OnFinish);
    connect(m_cancel, &QPushButton::clicked, this, &CWizardFrame::OnCancel);

    // Created last, so the header, stack and buttons exist before any page can call back into the
    // frame. Adding a page to the stack also hands over its ownership; m_pages holds plain
    // pointers.
    m_pages = CreatePages(*this);
    for (CWizardPage* page : m_pages) m_stack->addWidget(page);
    resize(500, 392);
}

CWizardFrame::~CWizardFrame() = default;

int CWizardFrame::Run() {
    // A state other than 0 on entry opens the maintenance page, and 0 the welcome page. The first
    // page is activated before exec, so the dialog appears with its buttons already set.
    Show(m_state.state != 0 ? IndexOf(kPageMaintenance) : IndexOf(kPageWelcome));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres the window on the free screen area. For 500 by 392 on a free 1920 by 1080 area,
        // (959, 539) minus (249, 195) puts the corner at (710, 344).
        move(area.center() - rect().center());
    }
    return exec();
}

// Gives -1 for an unknown id, which Show ignores, so a jump to a missing page leaves the wizard
// where it is.
int CWizardFrame::IndexOf(int pageId) const {
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->Id() == pageId) return int(i);
    return -1;
}

void CWizardFrame::Show(int index) {
    if (index < 0 || index >= int(m_pages.size())) return;
    CWizardPage* page = m_pages[size_t(index)];
    const int old = m_current;
    // Set before the page is activated, because OnSetActive may itself call GoTo. The inner Show
    // then moves m_current on, and the outer call notices below and leaves the newer page's
    // display alone. A refusal puts the old index back.
    m_current = index;
    if (!page->OnSetActive()) {
        m_current = old;
        return;
    }
    if (m_current != index) return;  // the page moved on by itself
    m_watermark->setVisible(page->Exterior());
    m_header->setVisible(!page->Exterior());
    m_headerLine->setVisible(!page->Exterior());
    m_title->setText(page->Title());
    m_subtitle->setText(page->Subtitle());
    m_stack->setCurrentWidget(page);
    update();
}

// Next and Finish take turns in the same place. Back plus Next (3) shows Next, Finish alone (4)
// hides it and greys Back, and 0 leaves Next visible but greyed. Cancel is not affected.
void CWizardFrame::SetButtons(int buttons) {
    m_back->setEnabled(buttons & kButtonBack);
    const bool finish = buttons & kButtonFinish;
    m_next->setVisible(!finish);
    m_finish->setVisible(finish);
    m_next->setEnabled(buttons & kButtonNext);
    m_finish->setEnabled(finish);
    (finish ? m_finish : m_next)->setDefault(true);
}

void CWizardFrame::CancelToClose() { m_cancel->setEnabled(false); }

void CWizardFrame::GoTo(int pageId) { Show(IndexOf(pageId)); }

// Closes the dialog; the value becomes the result of exec and so of Run.
void CWizardFrame::End(int result) { done(result); }

bool CWizardFrame::ConfirmCancel() {
    QMessageBox box(QMessageBox::Question, SetupString(text::kWizardCaption),
                    QStringLiteral("Are you sure you want to quit the Setup Wizard?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("dialog117"));
    return box.exec() == QMessageBox::Yes;
}

void CWizardFrame::OnBack() {
    if (m_current < 0 || !m_back->isEnabled()) return;
    const int answer = m_pages[size_t(m_current)]->OnBack();
    if (answer == kStay) return;
    // From index 4, kNeighbour shows index 3; a page id such as 102 is looked up instead. The ids
    // start above 100, so they cannot be mistaken for kStay or kNeighbour.
    Show(answer == kNeighbour ? m_current - 1 : IndexOf(answer));
}

void CWizardFrame::OnNext() {
    if (m_current < 0 || !m_next->isEnabled() || !m_next->isVisible()) return;
    const int answer = m_pages[size_t(m_current)]->OnNext();
    if (answer == kStay) return;
    Show(answer == kNeighbour ? m_current + 1 : IndexOf(answer));
}

void CWizardFrame::OnFinish() {
    if (m_current >= 0 && m_pages[size_t(m_current)]->OnFinish()) done(1);
}

void CWizardFrame::OnCancel() {
    if (m_current >= 0 && m_cancel->isEnabled() && m_pages[size_t(m_current)]->OnQueryCancel()) done(2);
}

// The base class version is not called, as it would close the dialog without asking the page. Once
// Cancel is disabled, Escape and the close button do nothing.
void CWizardFrame::reject() {
    // Escape or closing the window asks the page, as the Cancel button does.
    if (m_cancel->isEnabled()) OnCancel();
}

void CWizardFrame::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Must come before the base call so that the white lies beneath whatever is painted
    // afterwards.
    painter.fillRect(rect(), Qt::white);  // the page area is white
    QDialog::paintEvent(event);
}

}  // namespace qk::setup
